#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/ProfileModel.h"
#include "backend/ProgressModel.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

// Holds the signed-in user's profile and progress for the whole run.
class Profile : public platform::Component {
public:
    static platform::Weak<Profile> Instance;

    std::string TypeName() const override { return "Profile"; }

    // Replaced whole by whoever receives a newer record from the backend.
    std::optional<ProfileModel> profile;
    std::optional<ProgressModel> progress;

    std::int64_t Id() const;
    std::string Name() const;
    std::string Phone() const;
    std::string Specialization() const;
    std::string UrlPhoto() const;
    float Balance() const;
    std::int64_t BillingAccountId() const;
    std::string Status() const;
    std::vector<Upload> Uploads() const;
    bool IsOrganization() const;
    std::string OrganizationTitle() const;
    // A progress never fetched reads as four empty lists.
    const ProgressModel& Progress() const;
    // Whether the held progress is the signed-in user's own: fetched, and fetched for this
    // profile (a user who signed in after another one holds the other's until the fetch).
    // Until then nobody can tell which lessons are open.
    bool ProgressKnown() const;

protected:
    void OnFirstFrame() override;
};
