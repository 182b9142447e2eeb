/*
 * Keeps track of which control has the keyboard and feeds it the pending keyboard events. Process
 * offers a press to the focused control first; if it declines, Tab walks TabOrder and Enter
 * presses the primary button of CurrentScope. SetFocus makes the change, telling the loser before
 * the winner, and turns down controls outside the active trap. The scopes list, kept in the order
 * of showing, is the shared state behind this: ScopeShown and ScopeHidden maintain it, while Trap
 * and CurrentScope favour its newest entries.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {

// A focusOnShow control that is not ready when its scope shows (still inactive or not yet
// interactable) gets this many more frames to become so.
constexpr int kFocusOnShowFrames = 2;

// Holds what TabOrder measured once for a control, so that sorting need not walk the tree again.
struct Candidate {
    Selectable* control = nullptr;
    Rect rect;
    std::vector<ScrollRect*> scrolls;  // the scroll views around it, outermost first
};

bool Usable(const Selectable& s) {
    return !s.IsDestroyed() && s.GetObject().ActiveInHierarchy() && s.IsInteractable();
}

// Starts at the parent, so a scroll view on the object itself does not count. Inserting at the
// front turns the upward walk into outermost first, the order in which Order descends.
std::vector<ScrollRect*> ScrollsAround(const Object& object) {
    std::vector<ScrollRect*> scrolls;
    for (const Object* o = object.Parent(); o != nullptr; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>();
            scroll != nullptr && scroll->IsActiveAndEnabled()) {
            scrolls.insert(scrolls.begin(), scroll);
        }
    }
    return scrolls;
}

// Falls back from the viewport to the scroll view's own rectangle, and to an empty one if it has
// neither.
Rect ViewOf(const ScrollRect& scroll) {
    if (RectTransform* view = scroll.viewport.Get()) {
        return view->WorldRect();
    }
    RectTransform* own = scroll.GetObject().GetComponent<RectTransform>();
    return own != nullptr ? own->WorldRect() : Rect{};
}

// Sorts rectangles as a reader goes: rows from the top, each row from the left; a rectangle
// whose middle lies within the first of a row's height belongs to that row.
template <class Item, class RectOf>
void ReadingOrder(std::vector<Item>& items, RectOf rectOf) {
    // Rows are cut after this sort rather than inside the comparison, because whether an item
    // belongs to a row depends on the row's first item.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        Rect ra = rectOf(a);
        Rect rb = rectOf(b);
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
    std::size_t start = 0;
    while (start < items.size()) {
        Rect first = rectOf(items[start]);
        std::size_t end = start + 1;
        // With a first item at y 0 and 40 high, an item whose middle is at 30 joins the row, and
        // one whose middle is at 45 starts the next.
        while (end < items.size() && rectOf(items[end]).Center().y < first.y + first.height) {
            ++end;
        }
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(start),
                         items.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](const Item& a, const Item& b) { return rectOf(a).x < rectOf(b).x; });
        start = end;
    }
}

// Orders candidates that share the first `depth` scroll views: each deeper scroll view is
// one block at the place of its view.
void Order(std::vector<Candidate*>& items, std::size_t depth, std::vector<Selectable*>& out) {
    struct Block {
        Rect rect;
        ScrollRect* scroll = nullptr;
        std::vector<Candidate*> members;
    };
    std::vector<Block> blocks;
    for (Candidate* c : items) {
        // No deeper scroll view holds this control, so it forms a block alone. Its null scroll
        // cannot match the search below, which looks for a real one.
        if (c->scrolls.size() <= depth) {
            blocks.push_back({c->rect, nullptr, {c}});
            continue;
        }
        ScrollRect* scroll = c->scrolls[depth];
        auto it = std::find_if(blocks.begin(), blocks.end(),
                               [scroll](const Block& b) { return b.scroll == scroll; });
        if (it == blocks.end()) {
            blocks.push_back({ViewOf(*scroll), scroll, {c}});
        } else {
            it->members.push_back(c);
        }
    }
    ReadingOrder(blocks, [](const Block& b) { return b.rect; });
    for (Block& b : blocks) {
        if (b.scroll == nullptr) {
            out.push_back(b.members.front()->control);
        } else {
            // The members now share one more scroll view, so the depth grows with each call and
            // the recursion ends at the innermost view.
            Order(b.members, depth + 1, out);
        }
    }
}

void ScrollIntoView(Selectable& control) {
    RectTransform* rect = control.GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // The innermost view first: it moves the control within the outer ones.
    auto scrolls = ScrollsAround(control.GetObject());
    // The rectangle is read again for each view, since the scroll just made may have moved the
    // control.
    for (auto it = scrolls.rbegin(); it != scrolls.rend(); ++it) {
        (*it)->ScrollIntoView(rect->WorldRect());
    }
}

}  // namespace

KeyboardFocus& KeyboardFocus::Instance() {
    static KeyboardFocus focus;
    return focus;
}

// Forgets the focus without calling OnFocusLost.
void KeyboardFocus::Reset() {
    focused = nullptr;
    ringVisible = false;
    scopes.clear();
}

// A null control passes both checks, so dropping the focus works while a trap is active too.
void KeyboardFocus::SetFocus(Selectable* control, FocusCause cause) {
    if (control != nullptr && !Usable(*control)) {
        return;
    }
    if (control != nullptr) {
        if (FocusScope* trap = Trap(); trap != nullptr && !trap->Contains(control->GetObject())) {
            return;  // a dialog is open: nothing behind it takes the focus
        }
    }
    // Set before the early return, so clicking the control that already has the focus still hides
    // its ring.
    ringVisible = cause != FocusCause::Pointer;
    Selectable* before = focused.Get();
    if (before == control) {
        return;
    }
    // Set first: a control that loses the focus may look at who has it now.
    focused = Weak<Selectable>(control);
    if (before != nullptr) {
        before->OnFocusLost();
    }
    // OnFocusLost may itself have moved the focus; the control is told only if it still has it.
    if (control != nullptr && focused.Get() == control) {
        control->OnFocusGained();
        if (cause == FocusCause::Keyboard) {
            ScrollIntoView(*control);
        }
    }
}

Selectable* KeyboardFocus::RingTarget() const {
    Selectable* f = focused.Get();
    if (f == nullptr) {
        return nullptr;
    }
    // An input field is returned even after a pointer press, which hides the ring for other
    // controls.
    return ringVisible || dynamic_cast<InputField*>(f) != nullptr ? f : nullptr;
}

// Goes from the newest scope back, so of two open dialogs the one shown last holds the focus.
FocusScope* KeyboardFocus::Trap() const {
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        FocusScope* s = it->Get();
        if (s != nullptr && s->keepsFocusInside && s->GetObject().ActiveInHierarchy()) {
            return s;
        }
    }
    return nullptr;
}

// Prefers the nearest live scope around the focused control, and otherwise takes the live scope
// shown last. While a trap is active, only scopes inside it count as live.
FocusScope* KeyboardFocus::CurrentScope() const {
    FocusScope* trap = Trap();
    std::vector<FocusScope*> live;
    for (const Weak<FocusScope>& w : scopes) {
        FocusScope* s = w.Get();
        if (s != nullptr && s->GetObject().ActiveInHierarchy() &&
            (trap == nullptr || trap->Contains(s->GetObject()))) {
            live.push_back(s);
        }
    }
    if (Selectable* f = focused.Get()) {
        for (const Object* o = &f->GetObject(); o != nullptr; o = o->Parent()) {
            auto* scope = o->GetComponent<FocusScope>();
            if (scope != nullptr && std::find(live.begin(), live.end(), scope) != live.end()) {
                return scope;
            }
        }
    }
    return live.empty() ? nullptr : live.back();
}

std::vector<Selectable*> KeyboardFocus::TabOrder() const {
    FocusScope* trap = Trap();
    Vec2 canvasSize = Canvas::CanvasSize();
    Rect screen{0, 0, canvasSize.x, canvasSize.y};
    std::vector<Candidate> candidates;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsNested()) {
            continue;  // reached through the canvas it lies in
        }
        Object& root = trap != nullptr ? trap->GetObject() : canvas->GetObject();
        // The trap's object replaces each canvas as the root, so all canvases but its own are
        // skipped; otherwise its controls would be listed once per canvas.
        if (trap != nullptr && &trap->GetObject().Root() != &canvas->GetObject()) {
            continue;
        }
        for (Selectable* s : root.GetComponentsInChildren<Selectable>(false)) {
            RectTransform* rect = s->GetObject().GetComponent<RectTransform>();
            if (!s->focusable || !Usable(*s) || rect == nullptr) {
                continue;
            }
            Candidate c{s, rect->WorldRect(), ScrollsAround(s->GetObject())};
            // A control inside a scroll view may be off screen, since moving the focus there
            // scrolls it into view. Elsewhere it has to overlap the screen.
            bool placed = c.rect.width > 0 && c.rect.height > 0 &&
                          (!c.scrolls.empty() || c.rect.Intersection(screen).width > 0);
            if (placed) {
                candidates.push_back(std::move(c));
            }
        }
    }
    // Pointers are taken only now that candidates has stopped growing; an earlier push_back could
    // have moved the elements.
    std::vector<Candidate*> items;
    for (Candidate& c : candidates) {
        items.push_back(&c);
    }
    std::vector<Selectable*> order;
    Order(items, 0, order);
    return order;
}

bool KeyboardFocus::MoveFocus(bool backwards) {
    std::vector<Selectable*> order = TabOrder();
    if (order.empty()) {
        return false;
    }
    auto n = static_cast<std::ptrdiff_t>(order.size());
    auto at = std::find(order.begin(), order.end(), focused.Get()) - order.begin();
    std::ptrdiff_t next = 0;
    // Nothing focused, or a control that is not in the order: start from the first, or from the
    // last when going backwards.
    if (at == n) {
        next = backwards ? n - 1 : 0;
    } else {
        // Adding n keeps the remainder from going negative: with three controls, back from 0 is
        // (-1 + 3) % 3 = 2, and forward from 2 is 0.
        next = ((backwards ? at - 1 : at + 1) % n + n) % n;
    }
    SetFocus(order[static_cast<std::size_t>(next)], FocusCause::Keyboard);
    return true;
}

void KeyboardFocus::ScopeShown(FocusScope& scope) {
    // Dead entries and an earlier entry of this scope go first, so showing it again moves it to
    // the newest end without a duplicate.
    scopes.erase(std::remove_if(scopes.begin(), scopes.end(),
                                [&scope](const Weak<FocusScope>& w) {
                                    return w.Get() == nullptr || w.Get() == &scope;
                                }),
                 scopes.end());
    scopes.emplace_back(&scope);
    if (scope.keepsFocusInside) {
        Selectable* f = focused.Get();
        // Remembered before Clear below, so ScopeHidden can give the focus back.
        scope.focusBefore = Weak<Selectable>(f);
        if (f != nullptr && !scope.Contains(f->GetObject())) {
            Clear();
        }
    }
    scope.focusRetriesLeft = 0;
    if (scope.focusOnShow.Get() != nullptr) {
        // Set before the first attempt, because TryFocusOnShow zeroes it on success.
        scope.focusRetriesLeft = kFocusOnShowFrames;
        TryFocusOnShow(scope);
    }
}

void KeyboardFocus::TryFocusOnShow(FocusScope& scope) {
    Selectable* first = scope.focusOnShow.Get();
    if (first == nullptr) {
        scope.focusRetriesLeft = 0;
        return;
    }
    if (Usable(*first)) {
        SetFocus(first, FocusCause::Program);
        // The retries end even if SetFocus turned the control down because of a trap; ScopeHidden
        // tries again when the trap goes.
        scope.focusRetriesLeft = 0;
    }
}

// Spares a waiting scope the delay until the next Process when its control becomes ready earlier.
void KeyboardFocus::ControlShown(Selectable& control) {
    for (const Weak<FocusScope>& w : scopes) {
        FocusScope* s = w.Get();
        if (s != nullptr && s->focusRetriesLeft > 0 && s->focusOnShow.Get() == &control) {
            TryFocusOnShow(*s);
        }
    }
}

void KeyboardFocus::ScopeHidden(FocusScope& scope) {
    // The scope has to leave the list before the focus is given back: as a trap it would still
    // turn down controls outside it.
    scopes.erase(std::remove_if(scopes.begin(), scopes.end(),
                                [&scope](const Weak<FocusScope>& w) {
                                    return w.Get() == nullptr || w.Get() == &scope;
                                }),
                 scopes.end());
    Selectable* f = focused.Get();
    if (f != nullptr && scope.Contains(f->GetObject())) {
        Clear();
    }
    if (scope.keepsFocusInside) {
        Selectable* back = scope.focusBefore.Get();
        scope.focusBefore = nullptr;
        // Only when nothing has taken the focus meanwhile. If the old control is no longer usable,
        // SetFocus ignores it and the step below gets its turn.
        if (focused.Get() == nullptr && back != nullptr) {
            SetFocus(back, FocusCause::Program);
        }
        // A screen shown behind the dialog could not focus its field then; it does now.
        if (focused.Get() == nullptr) {
            if (FocusScope* current = CurrentScope()) {
                if (Selectable* first = current->focusOnShow.Get(); first != nullptr) {
                    SetFocus(first, FocusCause::Program);
                }
            }
        }
    }
}

// An unusable control loses the focus before events are handed out, and waiting scopes get their
// attempt, so typed text can already reach a newly focused field.
void KeyboardFocus::Process() {
    if (Selectable* f = focused.Get(); f != nullptr && !Usable(*f)) {
        Clear();
    }
    for (const Weak<FocusScope>& w : scopes) {
        FocusScope* s = w.Get();
        if (s != nullptr && s->focusRetriesLeft > 0) {
            // Counted down before the attempt: from 2, the next two calls of Process each try
            // once, and then the scope gives up.
            --s->focusRetriesLeft;
            TryFocusOnShow(*s);
        }
    }
    if (Input::BackKeyDown()) {
        if (Dropdown* open = Dropdown::Expanded()) {
            open->Hide();
            Input::Instance().ConsumeBackKey();
        }
    }
    Input& input = Input::Instance();
    // By index: handlers may mark events, never add them.
    for (std::size_t i = 0; i < Input::KeyboardEvents().size(); ++i) {
        KeyboardEvent event = Input::KeyboardEvents()[i];
        // Read again for each event, because the one before may have moved the focus: text that
        // follows a Tab goes to the new control.
        Selectable* f = focused.Get();
        if (f != nullptr && !Usable(*f)) {
            Clear();
            f = nullptr;
        }
        switch (event.kind) {
            case KeyboardEvent::Kind::Text:
                if (f != nullptr) {
                    f->OnTextInput(event.text);
                }
                continue;
            case KeyboardEvent::Kind::Composition:
                if (f != nullptr) {
                    f->OnComposition(event.text, event.compositionCaret);
                }
                continue;
            case KeyboardEvent::Kind::Press:
                break;
        }
        const KeyPress& press = event.press;
        if (f != nullptr && f->OnKey(press)) {
            input.MarkHandled(i);
            continue;
        }
        if (press.key == Key::Tab && !press.ctrl && !press.alt) {
            MoveFocus(press.shift);
            input.MarkHandled(i);
        } else if (press.key == Key::Enter && !press.ctrl && !press.alt && !press.shift) {
            // An input field has already left through Submit by now, so with its focus gone the
            // scope is the live one shown last.
            FocusScope* scope = CurrentScope();
            Button* primary = scope != nullptr ? scope->primaryButton.Get() : nullptr;
            if (primary != nullptr && primary->GetObject().ActiveInHierarchy() &&
                primary->IsInteractable()) {
                primary->Press();
                input.MarkHandled(i);
            }
        }
    }
}

}  // namespace platform
