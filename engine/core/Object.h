#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Reflector;
class Object;

namespace detail {

/// Generation-checked slot table behind every Ref. Generation 0 is never issued,
/// so a zero-initialised Ref reads empty. Main thread only.
class HandleTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Allocate(Object* object, uint32_t& generation);
    static void Release(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation) {
        auto& s = Slots();
        if (index < s.size() && s[index].generation == generation) return s[index].object;
        return nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Slot>& Slots();
};

}  // namespace detail

/// Base of everything a Ref can point to: game objects, components and assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return handleIndex; }
    uint32_t HandleGeneration() const { return handleGeneration; }
    /// False once the object is destroyed, even while its memory lingers to the end of the frame.
    bool IsAlive() const { return handleLive; }

    /// Authored fields and named methods; the one list that loading, cloning, dumping
    /// and validation all use. Derived types call their base's Reflect first.
    virtual void Reflect(Reflector&) {}

    /// The registered full type name, else the demangled C++ name.
    std::string TypeName() const;

protected:
    /// Every Ref to this object reads empty from now on.
    void InvalidateHandle();

private:
    uint32_t handleIndex = 0;
    uint32_t handleGeneration = 0;
    bool handleLive = true;
};

std::string DemangledName(const char* mangled);

}  // namespace engine
