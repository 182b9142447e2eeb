#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/OrganizationModel.h"
#include "platform/core/Component.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Weak.h"

namespace platform {
class Button;
class ContentSizeFitter;
class InputField;
class Object;
}  // namespace platform

// The organization search: as the user types, the organizations whose title contains the
// text are fetched (one search at a time) and listed under the field. What arrives is
// matched against the field's text at its arrival, and when the text changed while the
// search was out, one more search goes for the newest text once it answers, so quick typing
// never leaves the matches of its first letter on the list.
class AutoCompleteInputField : public platform::Component {
public:
    std::string TypeName() const override { return "AutoCompleteInputField"; }

    // Spinner while a search is pending.
    platform::Weak<platform::Object> loader;
    // The visible area of the results.
    platform::Weak<platform::Object> viewport;
    // Holds the result entries; carries a ContentSizeFitter.
    platform::Weak<platform::Object> resultsParent;
    // The result entry template's builder (an entry with an OrganizationPanel).
    std::function<std::shared_ptr<platform::Object>()> resultTemplate;
    platform::Weak<platform::InputField> field;
    platform::Weak<platform::Button> clear;
    // The organizations received for the last search sent.
    std::vector<OrganizationModel> mockData;
    // A search is in flight.
    bool request = false;
    // The text the last search was sent with.
    std::string sentText;
    // What a tapped organization's invite code is handed to.
    std::function<void(const std::string&)> organizationButtonTap;

    // Binds the field and the clear button (rebinding replaces the earlier binding).
    void Start();
    // No search in flight, no results, an empty field.
    void Refresh();

protected:
    void OnFirstFrame() override;

private:
    void GetValues(std::function<void()> callback);
    void OnInputValueChanged(const std::string& newText);
    // The matches of the field's text now among what the searches brought.
    void ShowResultsForTheField();
    void ClearResults();
    void Clear();
    void FillResults(const std::vector<OrganizationModel>& results);
    std::vector<OrganizationModel> GetResults(const std::string& input) const;

    // Hosted by FrameTaskHost, so they hold their targets weakly.
    static platform::FrameTask NormalizeContentSizeFilter(
        platform::Weak<platform::ContentSizeFitter> fitter);
    // Hides the spinner half a second on, unless a newer search is out by then.
    static platform::FrameTask LoaderOff(platform::Weak<AutoCompleteInputField> search);

    // Changes when the search is reset, so an answer to a search sent before is dropped.
    std::uint64_t generation = 0;
};
