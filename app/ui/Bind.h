#pragma once

#include <type_traits>
#include <utility>

#include "platform/core/Event.h"
#include "platform/core/Weak.h"
#include "platform/ui/Button.h"

// How a screen wires its controls. Bind makes one action the only listener of an event:
// whatever an earlier set-up bound is removed first, so a set-up that runs again (a view
// prepared again, a pooled entry filled with another record) leaves exactly one binding.
//
//   Bind(getSmsButton, *this, &LoginUI::OnGetSmsClicked);          // a button's tap
//   Bind(countryDropdown, &platform::Dropdown::onValueChanged,      // any control's event
//        view, &LoginUI::HANDLER_CountrySelect);
//   Bind(closeButton, [] { ... });                                 // an action of its own
//
// A handler of a component is held through a weak reference: once the component is
// destroyed, the event calls nothing. A handler may leave out the event's arguments.

template <class... Args, class Action>
requires std::is_invocable_v<Action&, Args...>
void Bind(platform::Event<Args...>& event, Action action) {
    event.RemoveAllListeners();
    event.AddListener(std::move(action));
}

template <class Owner, class... Args, class Result, class... Params>
void Bind(platform::Event<Args...>& event, Owner& owner, Result (Owner::*handler)(Params...)) {
    event.RemoveAllListeners();
    event.AddListener([weak = platform::Weak<Owner>(owner), handler](Args... args) {
        if (Owner* target = weak.Get()) {
            if constexpr (sizeof...(Params) == 0) {
                (target->*handler)();
            } else {
                (target->*handler)(args...);
            }
        }
    });
}

// An event of a control held weakly; nothing happens when the control is gone.
template <class Control, class... Args, class... Rest>
void Bind(const platform::Weak<Control>& control, platform::Event<Args...> Control::*event,
          Rest&&... rest) {
    if (Control* target = control.Get()) {
        Bind(target->*event, std::forward<Rest>(rest)...);
    }
}

// A button's tap.
template <class First, class... Rest>
requires(!std::is_member_object_pointer_v<std::decay_t<First>>) void Bind(
    const platform::Weak<platform::Button>& button, First&& first, Rest&&... rest) {
    Bind(button, &platform::Button::onClick, std::forward<First>(first),
         std::forward<Rest>(rest)...);
}
