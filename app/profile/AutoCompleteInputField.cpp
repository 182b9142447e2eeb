/*
 * Turns edits of a text field into organization searches and lists the matches. An edit sends a
 * request through GetValues; the answer lands in mockData, is filtered against the field's current
 * text and becomes one entry per match. The tasks run on FrameTaskHost and can outlive this
 * component, so they reach it through weak pointers. The request flag keeps one search out at a
 * time, and generation lets Refresh disown a search whose answer is still to come.
 */
#include "profile/AutoCompleteInputField.h"

#include "backend/RequestAPI.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "profile/OrganizationPanel.h"
#include "profile/SearchText.h"
#include "ui/Bind.h"
#include "ui/ContentFit.h"
#include "ui/FrameTaskHost.h"
#include "ui/HeldParts.h"

namespace {

using HeldParts::SetActive;

void RunOnPersistentHost(platform::FrameTask task) {
    if (FrameTaskHost* host = FrameTaskHost::Instance.Get()) {
        host->StartTask(std::move(task));
    }
}

}  // namespace

void AutoCompleteInputField::OnFirstFrame() {
    Start();
}

void AutoCompleteInputField::Start() {
    Bind(field, &platform::InputField::onValueChanged, *this,
         &AutoCompleteInputField::OnInputValueChanged);
    Bind(clear, *this, &AutoCompleteInputField::Clear);
}

// Raising generation disowns a pending search: one sent at generation 3 finds 4 on its return and
// is dropped. It then leaves request alone too, since the flag may already belong to a newer
// search.
void AutoCompleteInputField::Refresh() {
    ++generation;
    request = false;
    ClearResults();
    Clear();
}

void AutoCompleteInputField::OnInputValueChanged(const std::string& newText) {
    if (!newText.empty()) {
        platform::Weak<AutoCompleteInputField> self(this);
        GetValues([self] {
            if (AutoCompleteInputField* search = self.Get()) {
                search->ShowResultsForTheField();
            }
        });
    }
    if (platform::Button* button = clear.Get()) {
        button->GetObject().SetActive(!newText.empty());
    }
    // Old entries go at once on every edit, since they matched the earlier text.
    ClearResults();
    if (!newText.empty()) {
        SetActive(loader, true);
    } else {
        SetActive(viewport, false);
    }
}

void AutoCompleteInputField::GetValues(std::function<void()> callback) {
    // One search at a time: edits made while it is in flight send nothing.
    if (request) {
        return;
    }
    request = true;
    mockData.clear();
    const platform::InputField* input = field.Get();
    // Kept so that the answer can be compared with what the field holds by then.
    sentText = input != nullptr ? input->GetText() : std::string();
    platform::Weak<AutoCompleteInputField> self(this);
    RunOnPersistentHost(RequestAPI::GetOrganizations(
        sentText, [self, callback = std::move(callback),
                   sent = generation](std::optional<std::vector<OrganizationModel>> organizations) {
            AutoCompleteInputField* search = self.Get();
            if (search == nullptr || search->generation != sent) {
                return;  // the search was reset (the screen shown again) since
            }
            // Cleared before the failure return and the follow-up search below; left set, it would
            // make GetValues turn away every later search.
            search->request = false;
            if (!organizations) {
                return;
            }
            search->mockData.insert(search->mockData.end(), organizations->begin(),
                                    organizations->end());
            const std::string now = search->field ? search->field->GetText() : std::string();
            if (callback) {
                callback();
            }
            // Typed on while the search was out: one more, for the text as it is now.
            if (!now.empty() && now != search->sentText) {
                search->GetValues(callback);
                SetActive(search->loader, true);
            }
        }));
}

void AutoCompleteInputField::ShowResultsForTheField() {
    const std::string text = field ? field->GetText() : std::string();
    if (text.empty()) {
        return;  // emptied meanwhile: the list stays hidden
    }
    // A follow-up search arrives with the previous entries still listed, so they are removed
    // before the new ones are added.
    ClearResults();
    FillResults(GetResults(text));
}

std::vector<OrganizationModel> AutoCompleteInputField::GetResults(const std::string& input) const {
    std::vector<OrganizationModel> results;
    for (const OrganizationModel& organization : mockData) {
        if (SearchText::Matches(organization.title, input)) {
            results.push_back(organization);
        }
    }
    return results;
}

// With no matches the viewport is still shown and both tasks still start, so the spinner goes away
// over an empty list.
void AutoCompleteInputField::FillResults(const std::vector<OrganizationModel>& results) {
    SetActive(viewport, true);
    platform::Object* parent = resultsParent.Get();
    if (parent != nullptr && resultTemplate) {
        for (const OrganizationModel& organization : results) {
            std::shared_ptr<platform::Object> entry = resultTemplate();
            entry->SetParent(parent);
            if (auto* rect = entry->GetComponent<platform::RectTransform>()) {
                rect->SetLocalScale({1, 1});
            }
            if (auto* panel = entry->GetComponent<OrganizationPanel>()) {
                panel->Init(organization, organizationButtonTap);
            }
        }
    }
    platform::Weak<platform::ContentSizeFitter> fitter(
        parent != nullptr ? parent->GetComponent<platform::ContentSizeFitter>() : nullptr);
    RunOnPersistentHost(NormalizeContentSizeFilter(fitter));
    RunOnPersistentHost(LoaderOff(platform::Weak<AutoCompleteInputField>(this)));
}

// Removes only the entries on screen; mockData stays, so GetResults can filter it right
// afterwards.
void AutoCompleteInputField::ClearResults() {
    platform::Object* parent = resultsParent.Get();
    if (parent == nullptr) {
        return;
    }
    const auto children = parent->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Hidden at once, so the layout and the taps of this frame skip it already.
        (*it)->SetActive(false);
        platform::Destroy(**it);
    }
}

// Either branch leads to OnInputValueChanged with empty text, the second through the binding made
// in Start. Focus returns to the field, ready for typing.
void AutoCompleteInputField::Clear() {
    platform::InputField* input = field.Get();
    if (input == nullptr) {
        return;
    }
    if (input->GetText().empty()) {
        // Setting the same text notifies nobody; the empty state is shown all the same.
        OnInputValueChanged("");
    } else {
        input->SetText("");
    }
    input->Focus();
}

platform::FrameTask AutoCompleteInputField::NormalizeContentSizeFilter(
    platform::Weak<platform::ContentSizeFitter> fitter) {
    return ContentFit::Refresh(std::move(fitter));
}

platform::FrameTask AutoCompleteInputField::LoaderOff(
    platform::Weak<AutoCompleteInputField> search) {
    co_await platform::WaitSeconds(0.5);
    // Looked up only after the wait, as the component may be gone by then. If a follow-up search
    // went out with the results, request is still true until its answer comes, and the spinner
    // stays for it.
    if (AutoCompleteInputField* owner = search.Get(); owner != nullptr && !owner->request) {
        SetActive(owner->loader, false);
    }
}
