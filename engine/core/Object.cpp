/*
 * Gives every Object a slot index and generation for weak handles to check against, and finds
 * readable type names. The constructor takes a slot and the destructor returns it, unless
 * InvalidateHandle has already done so. Freed slots are reused, the latest first, and the live
 * count follows both operations.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/TypeNames.h"

namespace engine {
namespace detail {
namespace {
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> list;
    return list;
}
size_t& Live() {
    static size_t live = 0;
    return live;
}
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

uint32_t HandleTable::Allocate(Object* object, uint32_t& generation) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    generation = slots[index].generation;
    ++Live();
    return index;
}

void HandleTable::Release(uint32_t index) {
    auto& slots = Slots();
    if (index >= slots.size() || slots[index].object == nullptr) return;
    slots[index].object = nullptr;
    // The raised generation is what makes old handles stale: a Ref holding index 5, generation 1
    // stops resolving once slot 5 moves to 2. Wrap-around skips 0, which Ref reads as empty.
    if (++slots[index].generation == 0) slots[index].generation = 1;
    FreeList().push_back(index);
    --Live();
}

size_t HandleTable::LiveCount() { return Live(); }

}  // namespace detail

Object::Object() { handleIndex = detail::HandleTable::Allocate(this, handleGeneration); }

Object::~Object() { InvalidateHandle(); }

void Object::InvalidateHandle() {
    // The destructor calls this again for an object invalidated earlier; without the flag it would
    // release a slot that may already belong to another object.
    if (!handleLive) return;
    handleLive = false;
    detail::HandleTable::Release(handleIndex);
}

std::string Object::TypeName() const {
    if (const std::string* registered = RegisteredTypeName(typeid(*this))) return *registered;
    return DemangledName(typeid(*this).name());
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

}  // namespace engine
