/*
 * Lets callers instantiate, show and hide a piece of UI through one interface.
 */
#pragma once

class IUIShowableHidable {
public:
    virtual ~IUIShowableHidable() = default;
    virtual void ShowUI() = 0;
    virtual void HideUI() = 0;
    virtual void Instantiate() = 0;
};
