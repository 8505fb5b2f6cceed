#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

/// One typed constant argument of a bound call.
struct QV_BoundEventParameter {
    enum class Type {
        Int = 0,
        Float = 1,
        String = 2,
        Bool = 3,
        Vector2 = 4,
        Vector3 = 5,
        Vector4 = 6,
        Color = 7,
        ObjectReference = 8,
        Vector2Int = 9,
        Vector3Int = 10,
        Enum = 11,
    };
    using Value =
        std::variant<std::monostate, int, float, std::string, bool, engine::Vector2, engine::Vector3, engine::Vector4,
                     engine::Color, engine::Ref<engine::Object>, engine::Vector2Int, engine::Vector3Int>;

    Type type = Type::Int;
    engine::Vector4 floatValues;
    engine::Vector3Int intValues;
    std::string stringValue;
    bool boolValue = false;
    engine::Ref<engine::Object> objectReferenceValue;

    int IntValue() const { return intValues.x; }
    void SetIntValue(int v) { intValues.x = v; }
    int EnumValue() const { return intValues.x; }
    void SetEnumValue(int v) { intValues.x = v; }
    float FloatValue() const { return floatValues.x; }
    void SetFloatValue(float v) { floatValues.x = v; }
    engine::Vector2 Vector2Value() const { return {floatValues.x, floatValues.y}; }
    /// Zeroes the components a shorter vector leaves unused.
    void SetVector2Value(engine::Vector2 v) { floatValues = {v.x, v.y, 0.0f, 0.0f}; }
    engine::Vector3 Vector3Value() const { return {floatValues.x, floatValues.y, floatValues.z}; }
    void SetVector3Value(engine::Vector3 v) { floatValues = {v.x, v.y, v.z, 0.0f}; }
    engine::Vector4 Vector4Value() const { return floatValues; }
    void SetVector4Value(engine::Vector4 v) { floatValues = v; }
    engine::Color ColorValue() const { return {floatValues.x, floatValues.y, floatValues.z, floatValues.w}; }
    void SetColorValue(engine::Color c) { floatValues = {c.r, c.g, c.b, c.a}; }
    engine::Vector2Int Vector2IntValue() const { return {intValues.x, intValues.y}; }
    void SetVector2IntValue(engine::Vector2Int v) { intValues = {v.x, v.y, 0}; }
    engine::Vector3Int Vector3IntValue() const { return intValues; }
    void SetVector3IntValue(engine::Vector3Int v) { intValues = v; }

    /// The value its type selects; none for a type outside the list.
    Value GetValue() const;

    void Reflect(engine::Reflector& r);
};

struct QV_BoundEventAction {
    /// The target scene object, component or asset.
    engine::Ref<engine::Object> o;
    /// The method's signature text, as QV_BoundEvent::SignatureOf writes it: "PopIn()", "SetInteractable(bool)".
    std::string method;
    std::vector<QV_BoundEventParameter> parameters;

    void Reflect(engine::Reflector& r);
};

/// Method calls bound by signature text to scene objects, with constant arguments. Bound
/// once after loading; an action whose method is not found, or whose stored arguments do
/// not match the method's parameter count, stays unbound for the run.
class QV_BoundEvent {
public:
    std::function<void()> onEvent;
    std::vector<QV_BoundEventAction> actions;

    /// Runs the bound calls in order.
    void Invoke() const;
    /// Rebuilds onEvent from the actions.
    void OnAfterDeserialize();

    /// "Name()" for a method without argument, else "Name(bool)", "Name(int)", "Name(float)",
    /// "Name(string)" or "Name(Object)".
    static std::string SignatureOf(const engine::MethodInfo& method);

    void Reflect(engine::Reflector& r);
};

}  // namespace Quorvel::Utility

ENGINE_REFLECT_ENUM(Quorvel::Utility::QV_BoundEventParameter::Type, "QV_BoundEventParameter.Type", {0, "Int"},
                    {1, "Float"}, {2, "String"}, {3, "Bool"}, {4, "Vector2"}, {5, "Vector3"}, {6, "Vector4"},
                    {7, "Color"}, {8, "ObjectReference"}, {9, "Vector2Int"}, {10, "Vector3Int"}, {11, "Enum"});
