/*
 * Holds the account data across scene loads and answers reads with 0, false or empty values while
 * no record has been fetched.
 */
#include "data/Profile.h"

#include "platform/core/Object.h"

platform::Weak<Profile> Profile::Instance;

void Profile::OnFirstFrame() {
    // Set on the first frame, not on creation, so earlier readers find Instance empty and have to
    // check it.
    Instance = this;
    GetObject().MarkSurviveSceneLoads();
}

std::int64_t Profile::Id() const {
    return profile ? profile->id : 0;
}
std::string Profile::Name() const {
    return profile ? profile->fullName : std::string();
}
std::string Profile::Phone() const {
    return profile ? profile->phoneNumber : std::string();
}
std::string Profile::Specialization() const {
    return profile ? profile->specialization : std::string();
}
std::string Profile::UrlPhoto() const {
    return profile ? profile->logoUrl : std::string();
}
float Profile::Balance() const {
    return profile ? profile->balance : 0;
}
std::int64_t Profile::BillingAccountId() const {
    return profile ? profile->billingAccountId : 0;
}
std::string Profile::Status() const {
    return profile ? profile->status : std::string();
}
std::vector<Upload> Profile::Uploads() const {
    return profile ? profile->uploads : std::vector<Upload>();
}
bool Profile::IsOrganization() const {
    return profile && !profile->organizationTitle.empty();
}
std::string Profile::OrganizationTitle() const {
    return profile ? profile->organizationTitle : std::string();
}

const ProgressModel& Profile::Progress() const {
    // The method returns a reference, so the fallback must outlive the call. A reference to held
    // progress lasts only until the record is replaced or reset.
    static const ProgressModel empty;
    return progress ? *progress : empty;
}

bool Profile::ProgressKnown() const {
    // Progress with profileId 5 under a profile with id 7 gives false. With no profile held there
    // is nothing to compare, and any held progress counts.
    return progress.has_value() && (!profile || progress->profileId == profile->id);
}
