#pragma once

#include "ui/IState.h"
#include "ui/IUIShowableHidable.h"

// A state that shows its view on entry and hides it on exit, around its own steps.
class UIState : public IState {
public:
    virtual IUIShowableHidable* ShowableHidable() const = 0;
    virtual void SetShowableHidable(IUIShowableHidable* view) = 0;

    void OnExit() override {
        ShowableHidable()->HideUI();
        Exit();
    }
    void OnEnter(const StateParameters& parameters) override {
        ShowableHidable()->ShowUI();
        Enter(parameters);
    }

protected:
    virtual void Enter(const StateParameters& parameters) = 0;
    virtual void Exit() = 0;
};

// The common form of a concrete state: it keeps its view in a field of its own.
template <class View>
class ViewState : public UIState {
public:
    // The view class, whose `Instance` the state is made with.
    using ShownView = View;

    explicit ViewState(View* view) : view(view) {}
    IUIShowableHidable* ShowableHidable() const override { return view; }
    void SetShowableHidable(IUIShowableHidable* value) override {
        view = dynamic_cast<View*>(value);
    }

protected:
    void Enter(const StateParameters&) override {}
    void Exit() override {}
    View* view;
};
