/*
 * Strokes the rectangle's border in the effect colour multiplied by the draw colour, skipping a
 * fully transparent result or a thickness not above zero.
 */
#include "platform/ui/Outline.h"

#include "platform/render/DrawContext.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Outline::Draw(DrawContext& context) {
    RectTransform* rt = Rect();
    Color c = Multiply(effectColor, DrawColor());
    if (rt == nullptr || c.a == 0 || thickness <= 0) {
        return;
    }
    context.StrokeRect(rt->WorldRect(), c, thickness, cornerRadius);
}

}  // namespace platform
