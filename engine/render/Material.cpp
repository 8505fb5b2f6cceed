/*
 * Keeps a material's named shader values in four lists, one per kind, and reads, sets, copies and
 * reflects them. The getters search by name and fall back to a default, while the setters
 * overwrite the first entry of that name or append one, so first-set order is kept. The lists are
 * independent: the same name can hold both a float and a colour.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTexture.h"

namespace engine {

void MaterialFloat::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("value", value);
}
void MaterialColor::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("value", value);
}
void MaterialVector::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("value", value);
}
void MaterialTexture::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("texture", texture);
    r.Field("renderTexture", renderTexture);
}

namespace {
// The result points into the vector, so appending another property of that kind can invalidate it.
template <class T>
const T* FindIn(const std::vector<T>& list, std::string_view name) {
    for (const T& p : list) {
        if (p.name == name) return &p;
    }
    return nullptr;
}
template <class T>
T& FindOrAdd(std::vector<T>& list, std::string_view name) {
    for (T& p : list) {
        if (p.name == name) return p;
    }
    // The returned reference lasts only until the list grows again, so the setters write through
    // it at once.
    list.push_back({});
    list.back().name = std::string(name);
    return list.back();
}
}  // namespace

const MaterialFloat* MaterialProperties::FindFloat(std::string_view name) const { return FindIn(floats, name); }
const MaterialColor* MaterialProperties::FindColor(std::string_view name) const { return FindIn(colors, name); }
const MaterialVector* MaterialProperties::FindVector(std::string_view name) const { return FindIn(vectors, name); }
const MaterialTexture* MaterialProperties::FindTexture(std::string_view name) const { return FindIn(textures, name); }

std::unique_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_unique<Material>(shader);
    copy->CopyPropertiesFrom(*this);
    copy->SetName(name() + " (Instance)");
    return copy;
}

// Replaces rather than merges: values that only this material had are gone, and the shader and
// pass count come across too. The asset name is not touched, which is why Instantiate sets it
// separately.
void Material::CopyPropertiesFrom(const Material& other) {
    shader = other.shader;
    passes = other.passes;
    props = other.props;
}

bool Material::HasProperty(std::string_view name) const {
    return HasFloat(name) || HasColor(name) || HasVector(name) || HasTexture(name);
}

float Material::GetFloat(std::string_view name) const {
    const MaterialFloat* p = props.FindFloat(name);
    return p ? p->value : 0.0f;
}

// The cast truncates toward zero, so 2.9 reads as 2 and -2.9 as -2. Integers stored as floats are
// exact up to 16777216 (2^24).
int Material::GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

Color Material::GetColor(std::string_view name) const {
    const MaterialColor* p = props.FindColor(name);
    return p ? p->value : Color::white();
}

Vector4 Material::GetVector(std::string_view name) const {
    const MaterialVector* p = props.FindVector(name);
    return p ? p->value : Vector4{};
}

void Material::SetFloat(std::string_view name, float value) { FindOrAdd(props.floats, name).value = value; }
void Material::SetColor(std::string_view name, Color value) { FindOrAdd(props.colors, name).value = value; }
void Material::SetVector(std::string_view name, Vector4 value) { FindOrAdd(props.vectors, name).value = value; }

void Material::SetTexture(std::string_view name, std::string textureName) {
    MaterialTexture& t = FindOrAdd(props.textures, name);
    t.texture = std::move(textureName);
    // An entry has one source at a time: setting a name drops the render texture, and the other
    // overload clears the name.
    t.renderTexture.Reset();
}

void Material::SetTexture(std::string_view name, Ref<RenderTexture> texture) {
    MaterialTexture& t = FindOrAdd(props.textures, name);
    t.texture.clear();
    t.renderTexture = texture;
}

void Material::Reflect(Reflector& r) {
    r.Field("shader", shader);
    r.Field("passCount", passes);
    r.Field("floats", props.floats);
    r.Field("colors", props.colors);
    r.Field("vectors", props.vectors);
    r.Field("textures", props.textures);
}

}  // namespace engine
