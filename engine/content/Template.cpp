/*
 * Both constructors leave root() something to dereference; the default one holds a JSON null
 * instead of an object.
 */
#include "engine/content/Template.h"

#include <nlohmann/json.hpp>

namespace engine {

Template::Template() : rootObject(std::make_shared<const nlohmann::json>()) {}

Template::Template(std::string file, nlohmann::json root)
    : sourceFile(std::move(file)), rootObject(std::make_shared<const nlohmann::json>(std::move(root))) {}

Template::~Template() = default;

}  // namespace engine
