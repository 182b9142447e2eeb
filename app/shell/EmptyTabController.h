#pragma once

#include <string>

#include "shell/TabController.h"

// A tab whose screens are not part of this build yet: it shows its empty panel.
class EmptyTabController : public TabController {
public:
    explicit EmptyTabController(std::string name) : name(std::move(name)) {}
    std::string TypeName() const override { return name; }

protected:
    std::vector<std::shared_ptr<UIState>> BuildStates() override { return {}; }
    std::type_index RootState() const override { return typeid(void); }
    std::shared_ptr<MenuManager>& Menu() override { return menu; }

private:
    std::string name;
    std::shared_ptr<MenuManager> menu;
};
