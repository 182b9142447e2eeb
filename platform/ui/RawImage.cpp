#include "platform/ui/RawImage.h"

#include "platform/render/DrawContext.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void RawImage::Draw(DrawContext& context) {
    RectTransform* rt = Rect();
    Color c = DrawColor();
    if (rt == nullptr || c.a == 0) {
        return;
    }
    platform::Rect r = rt->WorldRect();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        // Nothing loaded yet: the colour stands in, as a placeholder box.
        context.FillRect(r, c, cornerRadius);
        return;
    }
    if (!cover || r.width <= 0 || r.height <= 0) {
        context.DrawTexture(texture, r, c, cornerRadius);
        return;
    }
    // A centred crop of the picture with the rectangle's aspect.
    float textureAspect =
        static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    float rectAspect = r.width / r.height;
    platform::Rect uv{0, 0, 1, 1};
    if (textureAspect > rectAspect) {
        uv.width = rectAspect / textureAspect;
        uv.x = (1 - uv.width) / 2;
    } else {
        uv.height = textureAspect / rectAspect;
        uv.y = (1 - uv.height) / 2;
    }
    context.DrawTextureRegion(texture, uv, r, c, cornerRadius);
}

}  // namespace platform
