#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/content/ContentReport.h"
#include "engine/reflect/Reflector.h"

namespace engine {

/// What a reference field accepts: the kind and, when known, the declared type.
struct ReferenceRequest {
    ReferenceKind kind = ReferenceKind::GameObject;
    /// nullptr: any object of the kind.
    const std::type_info* type = nullptr;
    ReferenceTypeTest isInstance = nullptr;
};

/// Turns authored reference text into a target: "#id" (an object or component of the same file),
/// a path of object names, or an asset name, depending on the field.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// False with `error` set when the text names nothing that fits the request.
    virtual bool Resolve(const std::string& text, const ReferenceRequest& request, Ref<Object>& out,
                         std::string& error) = 0;
    /// An action-list target or object argument: a scene object or component by "#id" or path;
    /// a non-empty `componentType` picks the first component of that type name on the object.
    virtual bool ResolveTarget(const std::string& text, std::string_view componentType, Ref<Object>& out,
                               std::string& error) = 0;
};

/// The loading visitor: writes authored JSON fields into an object through its Reflect and
/// reports every wrong kind, unknown field and unresolved reference with its JSON path.
/// A field absent from the JSON keeps its default.
class JsonFieldReader final : public Reflector {
public:
    /// `fields` must be a JSON object and outlive the reader; `path` is its JSON pointer.
    JsonFieldReader(const nlohmann::json& fields, std::string_view file, std::string path, ReferenceResolver& resolver,
                    ContentReport& report);
    ~JsonFieldReader() override;

    /// Reports the keys that Reflect never listed. Call once, after Reflect.
    void Finish();

    bool IsWriting() const override { return true; }
    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, int64_t& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, double& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, Vector2& v) override;
    void Field(std::string_view name, Vector3& v) override;
    void Field(std::string_view name, Vector4& v) override;
    void Field(std::string_view name, Vector2Int& v) override;
    void Field(std::string_view name, Vector3Int& v) override;
    void Field(std::string_view name, Quaternion& v) override;
    void Field(std::string_view name, Color& v) override;
    void Field(std::string_view name, ActionList& v) override;
    void ReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind kind, const std::type_info& type) override;
    void TypedReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind kind, const std::type_info& type,
                             ReferenceTypeTest isInstance) override;
    void EnumField(std::string_view name, int64_t& v, const EnumInfo& info) override;
    size_t BeginList(std::string_view name, size_t currentSize) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

    using Reflector::Field;

private:
    enum class FrameKind { Object, Element, List, Skip };
    struct Frame {
        FrameKind kind;
        const nlohmann::json* node;
        std::string path;
        std::vector<const std::string*> visited;
    };

    const nlohmann::json* Take(std::string_view name);
    std::string PathOf(std::string_view name) const;
    void Fail(std::string_view name, std::string_view message);
    void CheckUnknownKeys(const Frame& frame);
    void PopFrame();
    /// A fixed-size array of floats or ints (up to 4); false, reported, when it is not one.
    template <class T>
    bool ReadArray(std::string_view name, T* out, size_t count);
    void ReadBinding(const nlohmann::json& entry, const std::string& path, ActionList& list);

    std::string fileName;
    ReferenceResolver& resolver;
    ContentReport& report;
    std::vector<Frame> frames;
};

/// Reads `fields` into the object through its Reflect and reports what Reflect never listed.
/// An exception from the type's own code is reported against the fields and stops only them.
void ReadFields(Object& target, const nlohmann::json& fields, std::string_view file, const std::string& path,
                ReferenceResolver& resolver, ContentReport& report);

/// A JSON number that fits a float; false for anything else.
bool JsonToFloat(const nlohmann::json& n, float& out);

/// The registered full name of a C++ type, else its demangled name.
std::string DescribeType(const std::type_info& type);

}  // namespace engine
