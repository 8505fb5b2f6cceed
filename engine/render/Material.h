#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflector.h"

namespace engine {

class RenderTexture;

struct MaterialFloat {
    std::string name;
    float value = 0;
    void Reflect(Reflector& r);
};
struct MaterialColor {
    std::string name;
    Color value = Color::white();
    void Reflect(Reflector& r);
};
struct MaterialVector {
    std::string name;
    Vector4 value;
    void Reflect(Reflector& r);
};
/// A texture by name (a sprite or image file of the content) or a render texture.
struct MaterialTexture {
    std::string name;
    std::string texture;
    Ref<RenderTexture> renderTexture;
    void Reflect(Reflector& r);
};

/// The named values a shader reads, in the order they were first set. Integers are kept
/// as floats, as shaders see them.
struct MaterialProperties {
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialVector> vectors;
    std::vector<MaterialTexture> textures;

    const MaterialFloat* FindFloat(std::string_view name) const;
    const MaterialColor* FindColor(std::string_view name) const;
    const MaterialVector* FindVector(std::string_view name) const;
    const MaterialTexture* FindTexture(std::string_view name) const;
};

/// A shader by name and its property values. Renderers share a material until code asks a
/// renderer for its own instance; the instance starts as a copy and lives with the renderer.
class Material : public Asset {
public:
    static constexpr std::string_view MainColor = "_Color";
    static constexpr std::string_view MainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    /// A copy named "<name> (Instance)".
    std::unique_ptr<Material> Instantiate() const;
    void CopyPropertiesFrom(const Material& other);

    const std::string& shaderName() const { return shader; }
    void SetShaderName(std::string value) { shader = std::move(value); }
    int passCount() const { return passes; }
    void SetPassCount(int value) { passes = value < 1 ? 1 : value; }
    const MaterialProperties& properties() const { return props; }

    /// The main colour ("_Color"); white when unset.
    Color color() const { return GetColor(MainColor); }
    void SetColor(Color value) { SetColor(MainColor, value); }

    bool HasProperty(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return props.FindFloat(name) != nullptr; }
    bool HasInt(std::string_view name) const { return HasFloat(name); }
    bool HasColor(std::string_view name) const { return props.FindColor(name) != nullptr; }
    bool HasVector(std::string_view name) const { return props.FindVector(name) != nullptr; }
    bool HasTexture(std::string_view name) const { return props.FindTexture(name) != nullptr; }

    /// Unset properties read as 0, white, zero and no texture.
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    const MaterialTexture* GetTexture(std::string_view name) const { return props.FindTexture(name); }

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vector4 value);
    void SetTexture(std::string_view name, std::string textureName);
    void SetTexture(std::string_view name, Ref<RenderTexture> texture);

    void Reflect(Reflector& r) override;

private:
    std::string shader = "Standard";
    int passes = 1;
    MaterialProperties props;
};

}  // namespace engine
