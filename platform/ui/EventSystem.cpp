/*
 * Turns touches, the mouse position and the wheel into pointer events on UI components. Process
 * passes each touch to Press, Move or Release; these raycast the canvases, update the pointer's
 * hover chain and send events to the handlers that Press found and stored. The pointers keep weak
 * references between events, because a handler may destroy the objects they name. Once the events
 * are out, RefreshControlStates derives the controls' hovered and pressed states and the mouse
 * cursor from what the pointers then hold.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VisibleChildren.h"

namespace platform {

namespace {

// Treats a component that is marked destroyed but still linked as if it were null.
template <class T>
T* Live(T* p) {
    return p != nullptr && !p->IsDestroyed() ? p : nullptr;
}

// Spans -1e9 to 1e9 on both axes, so intersecting it with the first mask leaves just that mask's
// rectangle.
constexpr float kHuge = 1e9f;
const Rect kUnclipped{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};

// Searches depth first, children before the object's own graphics, since children are drawn over
// their parent. The clip is passed by value, so a mask narrows it for its own subtree and not for
// siblings.
Graphic* RaycastNode(const Object& object, const RectTransform& rect,
                     const RectTransform::Frame& frame, Vec2 point, Rect clip) {
    const RectTransform::Links& links = rect.GetLinks();
    Rect own = frame.ToRect();
    if (Live(links.mask) != nullptr) {
        clip = clip.Intersection(own);
        if (!clip.Contains(point)) {
            return nullptr;  // clipped away: neither it nor anything under it is visible here
        }
    }
    // Only the children whose subtree reaches the point can be hit, topmost (last) first.
    const Rect at{point.x, point.y, 1e-4f, 1e-4f};
    Graphic* hit = nullptr;
    // The callback reports a hit to end the walk there; hit is overwritten for each child visited,
    // so going on could lose it.
    VisibleChildren::Each(object, rect, frame, at, true,
                          [&](const Object& child, const RectTransform& childRect,
                              const RectTransform::Frame& childFrame) {
                              hit = RaycastNode(child, childRect, childFrame, point, clip);
                              return hit != nullptr;
                          });
    if (hit != nullptr) {
        return hit;
    }
    // Tested only after the children, so a child that sticks out of its parent can still be hit
    // where no mask cuts it off.
    if (!own.Contains(point) || !clip.Contains(point)) {
        return nullptr;
    }
    std::span<Graphic* const> graphics = links.Graphics();
    // Goes backwards so that the last graphic on the object wins. Graphics with raycastTarget off
    // are passed over, and if none is left the search goes on behind this object.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = Live(*it);
        if (g != nullptr && g->raycastTarget) {
            return g;
        }
    }
    return nullptr;
}

// Returns the Component rather than the handler interface, so that a pointer can hold it weakly;
// SendTo casts it again on delivery. A null start gives null.
template <class Handler>
Component* FindHandler(Object* from) {
    for (Object* o = from; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && dynamic_cast<Handler*>(c.get()) != nullptr) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// Either drag interface is enough to claim the drag. SendTo later skips whichever of the two the
// component lacks.
Component* FindDragHandler(Object* from) {
    for (Object* o = from; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && (dynamic_cast<IDragHandler*>(c.get()) != nullptr ||
                                      dynamic_cast<IBeginDragHandler*>(c.get()) != nullptr)) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// Checks the target again on delivery, as an earlier handler may have destroyed it since it was
// looked up.
template <class Handler, class Call>
void SendTo(Component* target, Call&& call) {
    if (target != nullptr && !target->IsDestroyed()) {
        if (auto* h = dynamic_cast<Handler*>(target)) {
            call(*h);
        }
    }
}

// Every handler of a kind on one object (enter and exit are not passed upwards).
template <class Handler, class Call>
void SendToObject(Object& object, Call&& call) {
    auto components = object.Components();
    for (const auto& c : components) {
        SendTo<Handler>(c.get(), call);
    }
}

Component* Get(const Weak<Component>& w) {
    return w.Get();
}

// The control a hit belongs to: the nearest Selectable from the hit object upwards.
Selectable* ControlOf(Object* from) {
    for (Object* o = from; o != nullptr; o = o->Parent()) {
        // Interactability is not looked at here, so a disabled control still hides any control
        // further up.
        if (auto* s = o->GetComponent<Selectable>()) {
            return s;
        }
    }
    return nullptr;
}

// The interactable check comes before the cast, so a disabled text field shows the arrow and not
// the I-beam.
CursorShape ShapeFor(const Selectable* control) {
    if (control == nullptr || !control->IsInteractable() || !control->clickCursor) {
        return CursorShape::Arrow;
    }
    return dynamic_cast<const InputField*>(control) != nullptr ? CursorShape::IBeam
                                                               : CursorShape::Hand;
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

// Forgets the pointers without sending them exit or up events. With the last press at -1e9
// seconds, the next press is far outside the multi-click time and counts as 1.
void EventSystem::Reset() {
    pointers.clear();
    lastClickPath.clear();
    statefulControls.clear();
    lastPressTime = -1e9;
    lastPressPointer = -1;
    lastClickCount = 0;
    Cursor::Set(CursorShape::Arrow);
}

// Collects the names from the object up to its root, then joins them in reverse: "Ok" under
// "Dialog" under "Root" gives "Root/Dialog/Ok".
std::string EventSystem::PathOf(const Object& object) {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->Name();
    }
    return path;
}

// Searches the list itself instead of calling PointerFor, so asking about an unknown id adds no
// entry and gives false.
bool EventSystem::IsDragging(int pointerId) const {
    for (const Pointer& p : pointers) {
        if (p.id == pointerId) {
            return p.down && p.dragging;
        }
    }
    return false;
}

// Takes the canvases from last to first, so the topmost one answers first. A nested canvas is
// tested with its own world frame, a root one with the whole canvas frame.
Graphic* EventSystem::Raycast(Vec2 point) const {
    auto canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        Object& object = canvas->GetObject();
        RectTransform* rect = RectTransform::Of(object);
        if (rect == nullptr) {
            continue;
        }
        RectTransform::Frame frame =
            canvas->IsNested() ? rect->WorldFrame() : RectTransform::CanvasFrame();
        if (Graphic* hit = RaycastNode(object, *rect, frame, point, kUnclipped)) {
            return hit;
        }
    }
    return nullptr;
}

// Creates the entry on first use; it then stays until Reset. Adding an entry can move the others,
// so a reference from an earlier call must not be used after a call with a new id.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers) {
        if (p.id == id) {
            return p;
        }
    }
    pointers.push_back({});
    pointers.back().id = id;
    return pointers.back();
}

void EventSystem::Process() {
    bool mouseTouching = false;
    // Copied: handlers may queue input, which only changes the next frame's touches.
    std::vector<Touch> touches = Input::Touches();
    for (const Touch& t : touches) {
        // Touch 0 is the mouse. When it has a touch this frame, Press, Move and Release look after
        // its hover, and the idle hover below is skipped.
        mouseTouching = mouseTouching || t.fingerId == 0;
        Pointer& p = PointerFor(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(PointerFor(t.fingerId), t.position);
                break;
            case TouchPhase::Moved:
                Move(p, t.position, t.delta);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                Release(p, t.position, false);
                break;
            case TouchPhase::Cancelled:
                Release(p, t.position, true);
                break;
        }
    }
    if (!mouseTouching) {
        Pointer& p = PointerFor(0);
        // While a press is held, an unknown position leaves the hover as it was.
        if (Input::PointerKnown()) {
            p.position = Input::PointerPosition();
            Graphic* hit = Raycast(p.position);
            Hover(p, hit != nullptr ? &hit->GetObject() : nullptr);
        } else if (!p.down) {
            Hover(p, nullptr);  // the mouse left the window
        }
    }
    if (Input::WheelDelta() != 0) {
        Scroll(Input::WheelDelta());
    }
    // Comes last so that the states reflect every event of this frame.
    RefreshControlStates();
}

// Builds the list of hovered or pressed controls anew and compares it with statefulControls from
// the previous run. A control under two pointers gets one entry that combines both, so one pointer
// leaving it doesn't clear what the other still holds.
void EventSystem::RefreshControlStates() {
    struct State {
        Selectable* control;
        bool hovered;
        bool pressed;
    };
    std::vector<State> now;
    // The reference lasts only until the next push_back, so callers use it at once and look the
    // control up again.
    auto entry = [&now](Selectable* control) -> State& {
        for (State& s : now) {
            if (s.control == control) {
                return s;
            }
        }
        now.push_back({control, false, false});
        return now.back();
    };
    CursorShape cursor = CursorShape::Arrow;
    for (Pointer& p : pointers) {
        // A mouse that left the window hovers nothing, though it keeps its chain until the
        // next frame finds that out.
        bool away = p.id == 0 && !p.down && !Input::PointerKnown();
        // The front of the chain is the deepest object. If it has been destroyed, the weak
        // reference gives null and the pointer hovers no control.
        Object* over = p.hovered.empty() || away ? nullptr : p.hovered.front().Get();
        Selectable* hovered = ControlOf(over);
        // Move clears clickable when another object takes the drag, so a button stops looking
        // pressed once the scroll view around it moves. Sliding off a control also drops its
        // pressed state, and sliding back restores it.
        Selectable* pressed = p.down && p.clickable ? p.pressControl.Get() : nullptr;
        if (hovered != nullptr) {
            entry(hovered).hovered = true;
            if (pressed == hovered) {
                entry(hovered).pressed = true;
            }
        }
        // Only the mouse decides the cursor. A press on empty space has no pressControl, so the
        // arrow stays even when the held mouse passes over a button.
        if (p.id == 0) {
            cursor = ShapeFor(p.down ? p.pressControl.Get() : hovered);
        }
    }
    // Controls that no pointer hovers any more are told so once, then dropped from the list.
    for (const Weak<Selectable>& w : statefulControls) {
        Selectable* s = w.Get();
        bool still =
            std::any_of(now.begin(), now.end(), [s](const State& st) { return st.control == s; });
        if (s != nullptr && !still) {
            s->SetPointerState(false, false);
        }
    }
    statefulControls.clear();
    for (const State& s : now) {
        s.control->SetPointerState(s.hovered, s.pressed);
        statefulControls.emplace_back(s.control);
    }
    Cursor::Set(cursor);
}

// A disabled focusable control counts as empty space and clears the focus. A control that is not
// focusable matches neither branch, which keeps an open Dropdown from closing on lost focus before
// its tapped row gets the click.
void EventSystem::FocusOnPress(Object* target) {
    Selectable* control = ControlOf(target);
    KeyboardFocus& focus = KeyboardFocus::Instance();
    if (control == nullptr || (control->focusable && !control->IsInteractable())) {
        focus.Clear();
    } else if (control->focusable) {
        focus.SetFocus(control, FocusCause::Pointer);
    }
}

// Compares the old chain with the new one and notifies only the difference: going from
// Root/List/RowA to Root/List/RowB sends an exit to RowA and an enter to RowB, nothing to List or
// Root. hoverKnown lets the first call through even when the target is null.
void EventSystem::Hover(Pointer& p, Object* target) {
    if (p.hoverKnown && p.hoverTarget.Get() == target) {
        return;
    }
    std::vector<Object*> chain;
    for (Object* o = target; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
    }
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    // Exits first, deepest first; then enters, outermost first.
    std::vector<Weak<Object>> old = p.hovered;
    for (const Weak<Object>& w : old) {
        Object* o = w.Get();
        if (o != nullptr && std::find(chain.begin(), chain.end(), o) == chain.end()) {
            SendToObject<IPointerExitHandler>(*o,
                                              [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Object* o = *it;
        bool known = std::any_of(old.begin(), old.end(),
                                 [o](const Weak<Object>& w) { return w.Get() == o; });
        // A handler that has just run may have destroyed or hidden an object further along the
        // chain.
        if (!known && !o->IsDestroyed() && o->ActiveInHierarchy()) {
            SendToObject<IPointerEnterHandler>(
                *o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        }
    }
    // Stored deepest first, the order RefreshControlStates relies on when it takes the front.
    p.hovered.clear();
    for (Object* o : chain) {
        p.hovered.emplace_back(o);
    }
    p.hoverTarget = Weak<Object>(target);
    p.hoverKnown = true;
}

// Looks up the handlers once and stores them, so later events of this press go to the same
// components even when the pointer has left them.
void EventSystem::Press(Pointer& p, Vec2 position) {
    double now = Time::UnscaledNow();
    Vec2 fromLast = position - lastPressPosition;
    // Measured from the previous press, not the first of the series: presses at 0, 0.4 and 0.8
    // seconds on one spot count 1, 2, 3.
    bool again = p.id == lastPressPointer && now - lastPressTime <= kMultiClickSeconds &&
                 std::hypot(fromLast.x, fromLast.y) <= kMultiClickDistance;
    p.clickCount = again ? lastClickCount + 1 : 1;
    lastClickCount = p.clickCount;
    lastPressTime = now;
    lastPressPosition = position;
    lastPressPointer = p.id;

    p.down = true;
    p.dragging = false;
    p.clickable = true;
    p.pressPosition = position;
    p.position = position;
    lastClickPath.clear();
    Graphic* hit = Raycast(position);
    Object* target = hit != nullptr ? &hit->GetObject() : nullptr;
    Hover(p, target);
    p.pressObject = Weak<Object>(target);
    p.downHandler = Weak<Component>(FindHandler<IPointerDownHandler>(target));
    p.clickHandler = Weak<Component>(FindHandler<IPointerClickHandler>(target));
    p.dragHandler = Weak<Component>(FindDragHandler(target));
    p.pressControl = Weak<Selectable>(ControlOf(target));

    // The focus moves before the down event, so the handler already sees the new focus.
    FocusOnPress(target);
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.pressPosition = position;
    e.clickCount = p.clickCount;
    SendTo<IPointerDownHandler>(Get(p.downHandler),
                                [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(Pointer& p, Vec2 position, Vec2 delta) {
    p.position = position;
    Graphic* hit = Raycast(position);
    Hover(p, hit != nullptr ? &hit->GetObject() : nullptr);
    if (!p.down) {
        return;
    }
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.clickCount = p.clickCount;
    Component* drag = Get(p.dragHandler);
    if (!p.dragging && drag != nullptr) {
        Vec2 moved = position - p.pressPosition;
        // Distance from the press point, not the path travelled: an offset of (6, 8) is exactly 10
        // and starts the drag.
        if (std::hypot(moved.x, moved.y) >= kDragThreshold) {
            p.dragging = true;
            // The first drag step covers the whole way from the press.
            e.delta = moved;
            Component* press =
                Get(p.downHandler) != nullptr ? Get(p.downHandler) : Get(p.clickHandler);
            // Objects are compared, not components, so a click handler and a drag handler on the
            // same object keep the press alive and a click can still follow the drag.
            if (press != nullptr && &press->GetObject() != &drag->GetObject()) {
                // The drag belongs to something else (a scroll view around a button): the
                // press ends here and no click follows.
                SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                // Without this, Release would send a second OnPointerUp.
                p.downHandler = nullptr;
                p.clickable = false;
            }
            SendTo<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        }
    }
    // The step that starts a drag sends OnBeginDrag and then OnDrag with the same event. The
    // handler is fetched again, since OnBeginDrag may have destroyed it.
    if (p.dragging) {
        SendTo<IDragHandler>(Get(p.dragHandler), [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void EventSystem::Release(Pointer& p, Vec2 position, bool cancelled) {
    if (!p.down) {
        return;
    }
    // A last movement is played as a Move first, so it can still start a drag and cancel the
    // click.
    if (!(position == p.position)) {
        Move(p, position, position - p.position);
    }
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.pressPosition = p.pressPosition;
    e.clickCount = p.clickCount;
    SendTo<IPointerUpHandler>(Get(p.downHandler), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });

    Graphic* hit = cancelled ? nullptr : Raycast(position);
    Object* target = hit != nullptr ? &hit->GetObject() : nullptr;
    Component* click = Get(p.clickHandler);
    // Compares handlers, not hit objects: a press on a button's label and a release on its
    // background still click the button.
    bool clicked = !cancelled && p.clickable && click != nullptr &&
                   FindHandler<IPointerClickHandler>(target) == click;
    if (clicked) {
        // Recorded before the handler runs, since the click may destroy or move the object.
        lastClickPath = PathOf(click->GetObject());
        SendTo<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    } else if (!cancelled && !p.dragging && click == nullptr && target != nullptr &&
               target == p.pressObject.Get()) {
        lastClickPath = PathOf(*target);  // taken by something that only blocks taps
    }
    if (p.dragging) {
        SendTo<IEndDragHandler>(Get(p.dragHandler), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    // Cleared only after the up, click and end-drag events, so IsDragging still answers true
    // inside those handlers after a drag.
    p.down = false;
    p.dragging = false;
    p.downHandler = nullptr;
    p.clickHandler = nullptr;
    p.dragHandler = nullptr;
    p.pressObject = nullptr;
    p.pressControl = nullptr;
    if (cancelled || p.id != 0) {
        Hover(p, nullptr);  // a finger that lifts is nowhere any more
    }
}

// Looks upwards from the hit, so the wheel over a button inside a list reaches the list's scroll
// handler. With nothing hit, no event is sent.
void EventSystem::Scroll(float delta) {
    Vec2 at = Input::PointerPosition();
    Graphic* hit = Raycast(at);
    Component* target = FindHandler<IScrollHandler>(hit != nullptr ? &hit->GetObject() : nullptr);
    PointerEvent e;
    e.position = at;
    e.scrollDelta = delta;
    SendTo<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace platform
