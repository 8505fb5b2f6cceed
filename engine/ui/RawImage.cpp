/*
 * Reflects the shown texture after the fields of its Graphic base.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/Reflector.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture);
}

}  // namespace engine
