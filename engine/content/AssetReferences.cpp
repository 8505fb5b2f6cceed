/*
 * Looks up an asset by name and checks it against the type the reference asks for. The result is
 * written only on success, the error text only on failure.
 */
#include "engine/content/AssetReferences.h"

#include "engine/content/AssetRegistry.h"
#include "engine/core/Log.h"

namespace engine {

bool ResolveAssetName(const AssetRegistry* registry, const std::string& name, const ReferenceRequest& request,
                      Ref<Object>& out, std::string& error) {
    // A null registry fails like an unknown name.
    Asset* a = registry ? registry->Find(name) : nullptr;
    if (!a) {
        error = Str("no asset named '", name, "'");
        return false;
    }
    if (request.isInstance && !request.isInstance(*a)) {
        error = Str("asset '", name, "' is a ", a->TypeName(), ", not a ",
                    request.type ? DescribeType(*request.type) : "?");
        return false;
    }
    out = Ref<Object>(a);
    return true;
}

}  // namespace engine
