/*
 * Draws a sprite or a plain colour into the control's world rectangle. Draw settles the colour,
 * the rectangle and the fill first, then picks the textured path or, for an unrotated and
 * completely filled plain colour, FillRect.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/DrawContext.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Plain colours that need the texture path (radial fills, rotation) draw this, tinted.
const std::shared_ptr<Texture>& WhiteTexture() {
    static std::shared_ptr<Texture> white = Texture::Blank(4, 4);
    return white;
}

// Shrinks one side and centres the result; aspect is width over height. A 200 by 100 box with
// aspect 1 becomes 100 by 100, moved 50 to the right. Degenerate sizes return the box unchanged,
// which also avoids dividing by zero.
Rect FitInside(const Rect& box, float aspect) {
    if (aspect <= 0 || box.width <= 0 || box.height <= 0) {
        return box;
    }
    Rect r = box;
    if (box.width / box.height > aspect) {
        r.width = box.height * aspect;
        r.x = box.x + (box.width - r.width) / 2;
    } else {
        r.height = box.width / aspect;
        r.y = box.y + (box.height - r.height) / 2;
    }
    return r;
}
}  // namespace

void Image::Draw(DrawContext& context) {
    RectTransform* rt = Rect();
    Color c = DrawColor();
    if (rt == nullptr || c.a == 0 || (radialFill && fillAmount <= 0)) {
        return;
    }
    platform::Rect r = rt->WorldRect();
    std::shared_ptr<Texture> texture = sprite ? sprite->GetTexture() : nullptr;
    if (texture && preserveAspect && texture->Height() > 0) {
        r = FitInside(r,
                      static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
    }
    float fill = radialFill ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    // FillRect takes neither a fill nor a rotation, so these cases need a texture.
    if (!texture && (fill < 1 || rt->Rotation() != 0)) {
        texture = WhiteTexture();
    }
    if (texture) {
        context.DrawTexture(texture, r, c, cornerRadius, fill, rt->Rotation());
    } else {
        context.FillRect(r, c, cornerRadius);
    }
}

}  // namespace platform
