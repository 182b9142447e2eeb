/*
 * Keeps user profiles, uploaded pictures and organization membership in the database and answers
 * requests about them in JSON. Handlers that change a profile parse and check the body, write
 * columns, then reply with a fresh ToJson read, so the client sees what was stored. That read
 * first applies a due auto-approval, so a status can change just by being looked at. A picture
 * takes two calls: Upload stores it and returns an id, then Attach links that id to the profile as
 * logo or attachment. Codes add coins through Credit.
 */
#include "Profiles.h"

#include <fstream>

#include "Crypto.h"
#include "ErrorBody.h"
#include "TimeText.h"
#include "Utf8.h"

namespace {

// ToJson reads these by index, from id at 0 to authorities at 14, so a new column belongs at the
// end; inserting one in the middle would shift the fields after it.
constexpr const char* kProfileColumns =
    "id, login, email, phone_number, full_name, specialization, status, balance, "
    "billing_account_id, logo_upload_id, organization_id, entry_organization_id, "
    "organization_title, activated, authorities";
constexpr std::size_t kMaxAttachments = 20;

// Update gives this answer both for a foreign id in the body and for a caller who has no profile
// row.
ErrorBody Forbidden() {
    return ErrorBody{403,       "Access denied: the profile belongs to another user",
                     "profile", "accessdenied",
                     "",        {}};
}

// The picture types we keep, told by their first bytes rather than by the client's label.
std::optional<std::string> SniffImageExtension(const std::string& content) {
    // rfind with position 0 can match only at the start, so this is a prefix test that doesn't
    // scan the whole picture.
    auto starts = [&](std::string_view prefix) { return content.rfind(prefix, 0) == 0; };
    if (starts("\xFF\xD8\xFF")) {
        return "jpeg";
    }
    if (starts("\x89PNG\r\n\x1A\n")) {
        return "png";
    }
    if (starts("GIF87a") || starts("GIF89a")) {
        return "gif";
    }
    // RIFF also begins WAV and AVI files, and bytes 4 to 7 hold a size, so the format name is
    // compared at offset 8. The length test comes first because compare throws when the offset
    // lies past the end.
    if (content.size() >= 12 && starts("RIFF") && content.compare(8, 4, "WEBP") == 0) {
        return "webp";
    }
    return std::nullopt;
}

// Cuts at the last slash of either kind, since a client may send a whole path: "C:\pics\a.png"
// gives "a.png", and "photos/" leaves nothing and gives "file". Upload stores the result as
// metadata; the name on disk is made separately.
std::string SafeFileName(const std::string& name) {
    std::string base = name.substr(
        name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
    if (base.size() > 100) {
        base.resize(100);
    }
    return base.empty() ? "file" : base;
}

}  // namespace

Profiles::Profiles(Database& db, const ServerOptions& options, const MediaFiles& media,
                   std::filesystem::path uploadsDir)
    : db(db), options(options), media(media), uploadsDir(std::move(uploadsDir)) {}

// Gives the highest id plus one, but no less than first. With first at 1000, a highest id of 1004
// gives 1005, and a highest id of 5 gives 1000. MAX over an empty table is NULL, which leaves
// first. Nothing is reserved, so the caller must insert its row before asking again. The table
// name is pasted into the SQL and must be a constant, as both callers here pass.
std::int64_t Profiles::NextId(const char* table, std::int64_t first) {
    Statement query = db.Prepare(std::string("SELECT MAX(id) FROM ") + table);
    std::int64_t next = first;
    if (query.Step() && !query.IsNull(0)) {
        next = std::max(first, query.Int(0) + 1);
    }
    return next;
}

// Inserts a new profile that waits for the user's corrections, with the configured starting
// balance, and returns its id, or none when the insert fails. The email is stored as passed, while
// FindByEmail searches for the lower-cased form, so callers should pass it lower-cased.
std::optional<std::int64_t> Profiles::Create(const std::string& phone, const std::string& email,
                                             const std::string& passwordHash) {
    std::int64_t id = NextId("profiles", kFirstProfileId);
    std::int64_t billingAccountId = BillingAccountFor(id);
    // Without an email the login is the phone minus its first character: "+100" gives "100". The
    // inner test matters when both are empty, because substr(1) on an empty string throws.
    std::string login = email.empty() ? phone.substr(phone.empty() ? 0 : 1) : email;
    bool ok = db.Prepare(
                    "INSERT INTO profiles(id, login, email, phone_number, password_hash, "
                    "status, balance, billing_account_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                  .Bind(id, login, email, phone, passwordHash, "PENDING_USER_CORRECTIONS",
                        options.startBalance, billingAccountId)
                  .Run();
    if (!ok) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::int64_t> Profiles::FindByPhone(const std::string& phone) {
    Statement query = db.Prepare("SELECT id FROM profiles WHERE phone_number = ? LIMIT 1");
    query.Bind(phone);
    // A profile created by email alone can hold an empty phone, so searching for an empty one
    // could find somebody's profile; it counts as not found instead.
    if (phone.empty() || !query.Step()) {
        return std::nullopt;
    }
    return query.Int(0);
}

std::optional<std::int64_t> Profiles::FindByEmail(const std::string& email) {
    Statement query = db.Prepare("SELECT id FROM profiles WHERE email = ? LIMIT 1");
    // Matches the lower-casing AdminPatch does when it stores an email.
    query.Bind(Utf8::Lower(email));
    if (email.empty() || !query.Step()) {
        return std::nullopt;
    }
    return query.Int(0);
}

std::optional<std::int64_t> Profiles::FindByBillingAccount(std::int64_t billingAccountId) {
    Statement query = db.Prepare("SELECT id FROM profiles WHERE billing_account_id = ?");
    query.Bind(billingAccountId);
    if (!query.Step()) {
        return std::nullopt;
    }
    return query.Int(0);
}

// The hash has its own query because kProfileColumns leaves it out, which keeps it from the JSON
// that ToJson builds.
std::optional<std::string> Profiles::PasswordHash(std::int64_t id) {
    Statement query = db.Prepare("SELECT password_hash FROM profiles WHERE id = ?");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    return query.Text(0);
}

// The addition happens inside the UPDATE, on the balance as it is at that moment, so no earlier
// read can overwrite a newer amount. An UPDATE that matches no row still succeeds, so the change
// count is what tells an unknown id from a credited one. It must be read before another statement
// changes rows.
bool Profiles::Credit(std::int64_t id, double coins) {
    return db.Prepare("UPDATE profiles SET balance = balance + ? WHERE id = ?")
               .Bind(coins, id)
               .Run() &&
           db.Changes() == 1;
}

// Approves a profile whose moderation wait is over. There is no timer: ToJson calls this before
// reading. A request made at second 1000 with a wait of 60 is approved by the first read at 1060
// or later. A wait of zero approves on the next read, and a negative one turns the feature off.
// The status condition keeps profiles in other states as they are.
void Profiles::ApplyAutoApproval(std::int64_t id) {
    if (options.autoApproveSeconds < 0) {
        return;
    }
    db.Prepare(
          "UPDATE profiles SET status = 'ACTIVE' WHERE id = ? AND "
          "status = 'PENDING_MODERATION' AND moderation_requested_at + ? <= ?")
        .Bind(id, options.autoApproveSeconds, TimeText::NowSeconds())
        .Run();
}

// Describes one stored upload with the address its picture is served from. An unknown id gives an
// empty object, so callers must be ready for a missing "path".
Json Profiles::UploadJson(std::int64_t uploadId, const std::string& baseUrl) {
    Statement query = db.Prepare(
        "SELECT id, create_date, meta_extension, meta_name, meta_size, file_name FROM uploads "
        "WHERE id = ?");
    query.Bind(uploadId);
    Json upload = Json::object();
    if (!query.Step()) {
        return upload;
    }
    upload["id"] = query.Int(0);
    upload["createDate"] = query.Text(1);
    upload["metaExtension"] = query.Text(2);
    upload["metaName"] = query.Text(3);
    upload["metaSize"] = std::to_string(query.Int(4));
    upload["path"] = baseUrl + "/media/uploads/" + query.Text(5);
    return upload;
}

std::optional<Json> Profiles::ToJson(std::int64_t id, const std::string& baseUrl) {
    // Has to come before the SELECT, or the reply would show the status from before the approval.
    ApplyAutoApproval(id);
    Statement query =
        db.Prepare(std::string("SELECT ") + kProfileColumns + " FROM profiles WHERE id = ?");
    query.Bind(id);
    if (!query.Step()) {
        return std::nullopt;
    }
    Json profile = Json::object();
    profile["activated"] = query.Int(13) != 0;
    // The column holds JSON text; text that doesn't parse becomes an empty list instead of failing
    // the whole profile.
    profile["authorities"] = JsonText::Parse(query.Text(14)).value_or(Json::array());
    profile["email"] = query.Text(2);
    profile["fullName"] = query.Text(4);
    profile["id"] = query.Int(0);
    profile["balance"] = query.Real(7);
    profile["billingAccountId"] = query.Int(8);
    profile["login"] = query.Text(1);
    // Zero means no logo. An id whose upload row is gone also ends as an empty URL, because
    // UploadJson then returns no path.
    std::int64_t logoUploadId = query.Int(9);
    profile["logoUrl"] =
        logoUploadId == 0
            ? std::string()
            : JsonText::String(UploadJson(logoUploadId, baseUrl), "path").value_or("");
    profile["organizationId"] = query.Int(10);
    profile["entryOrganizationId"] = query.Int(11);
    profile["organizationTitle"] = query.Text(12);
    profile["phoneNumber"] = query.Text(3);
    profile["specialization"] = query.Text(5);
    profile["status"] = query.Text(6);
    Json uploads = Json::array();
    // Equal positions are ordered by upload id, so the list keeps the same order from one read to
    // the next.
    Statement attached = db.Prepare(
        "SELECT upload_id FROM attachments WHERE profile_id = ? ORDER BY position, upload_id");
    attached.Bind(id);
    while (attached.Step()) {
        uploads.push_back(UploadJson(attached.Int(0), baseUrl));
    }
    profile["uploads"] = uploads;
    return profile;
}

Reply Profiles::Current(const Call& call, std::int64_t caller) {
    auto profile = ToJson(caller, call.baseUrl);
    if (!profile) {
        return ErrorBody{404, "Profile not found", "profile", "notfound", "", {}}.ToReply(
            call.request.path);
    }
    return Reply::WithJson(*profile);
}

// Lets callers edit their own profile. From the body it uses the full name, the specialization and
// a request for moderation; other fields are ignored, so a client may send back the whole profile
// it received. The checks come before the first UPDATE, so a refused request stores none of its
// edits.
Reply Profiles::Update(const Call& call, std::int64_t caller) {
    const std::string& path = call.request.path;
    auto body = JsonText::Parse(call.request.body);
    if (!body || !body->is_object()) {
        return ErrorBody{400, "The body must be a profile", "profile", "badbody", "", {}}.ToReply(
            path);
    }
    // The id is optional: a body without one is taken as the caller's own profile, and the writes
    // below use caller in either case.
    if (auto id = JsonText::Int64(*body, "id"); id && *id != caller) {
        return Forbidden().ToReply(path);
    }
    auto current = ToJson(caller, call.baseUrl);
    if (!current) {
        return Forbidden().ToReply(path);
    }
    std::vector<Json> fieldErrors;
    // Returns none both for a missing key and for a text that is too long; the entry in
    // fieldErrors tells them apart. The limit counts bytes: 300 pass, 301 don't. A missing key
    // later leaves its column alone, while an empty text clears it.
    auto checkText = [&](const char* key, std::size_t maxLength) -> std::optional<std::string> {
        auto text = JsonText::String(*body, key);
        if (text && text->size() > maxLength) {
            fieldErrors.push_back(ErrorBody::FieldError("profile", key, "Size"));
            return std::nullopt;
        }
        return text;
    };
    auto fullName = checkText("fullName", 300);
    auto specialization = checkText("specialization", 300);
    // Tested after both fields were checked, so one reply can report both.
    if (!fieldErrors.empty()) {
        return ErrorBody{400, "Method argument not valid", "profile",
                         "",  "error.validation",          fieldErrors}
            .ToReply(path);
    }
    std::string status = (*current)["status"].get<std::string>();
    auto wanted = JsonText::String(*body, "status");
    // Only the owner's request for moderation changes the status; any other value the client
    // holds is an old copy and is kept as the server has it.
    if (wanted && *wanted == "PENDING_MODERATION" && status != "PENDING_MODERATION") {
        // This list comes from the attachments table, so a logo alone doesn't satisfy the check.
        if ((*current)["uploads"].empty()) {
            return ErrorBody{
                400, "Attach a document photo before moderation", "profile", "nouploads", "", {}}
                .ToReply(path);
        }
        // Starts the wait that ApplyAutoApproval measures. Asking again while already pending
        // doesn't get here, so it doesn't restart the wait. An active profile that asks goes back
        // to pending.
        db.Prepare(
              "UPDATE profiles SET status = 'PENDING_MODERATION', "
              "moderation_requested_at = ? WHERE id = ?")
            .Bind(TimeText::NowSeconds(), caller)
            .Run();
    }
    if (fullName) {
        db.Prepare("UPDATE profiles SET full_name = ? WHERE id = ?").Bind(*fullName, caller).Run();
    }
    if (specialization) {
        db.Prepare("UPDATE profiles SET specialization = ? WHERE id = ?")
            .Bind(*specialization, caller)
            .Run();
    }
    return Reply::WithJson(ToJson(caller, call.baseUrl).value_or(Json::object()));
}

// Stores one picture and its row, owned by the caller, and replies 201 with its description. The
// profile itself is not touched; the client passes the new id to Attach for that.
Reply Profiles::Upload(const Call& call, std::int64_t caller) {
    const std::string& path = call.request.path;
    if (!call.request.has_file("file")) {
        return ErrorBody{400, "A multipart part \"file\" is required", "upload", "nofile", "", {}}
            .ToReply(path);
    }
    httplib::MultipartFormData file = call.request.get_file_value("file");
    // A file of exactly the limit is accepted.
    if (file.content.size() > options.uploadLimitBytes) {
        return ErrorBody{413, "File too large", "upload", "toolarge", "", {}}.ToReply(path);
    }
    auto extension = SniffImageExtension(file.content);
    if (!extension) {
        return ErrorBody{
            400, "Only JPEG, PNG, GIF or WebP pictures are accepted", "upload", "filetype", "", {}}
            .ToReply(path);
    }
    std::int64_t id = NextId("uploads", kFirstUploadId);
    // The URL is the only key to a document photo (pictures load without a token), so its
    // name carries 128 random bits.
    std::string fileName = Crypto::RandomHex(16) + "." + *extension;
    std::error_code error;
    // The error isn't looked at here: if the folder can't be made, the stream below fails to open
    // and the request ends with the 500 reply.
    std::filesystem::create_directories(uploadsDir, error);
    {
        // The inner block closes the file before its row is inserted.
        std::ofstream out(uploadsDir / fileName, std::ios::binary);
        out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
        if (!out) {
            return ErrorBody{500, "Cannot store the file", "upload", "storage", "", {}}.ToReply(
                path);
        }
    }
    // The stored extension and content type follow from the sniffed bytes, by way of fileName. The
    // client's own file name goes no further than meta_name.
    db.Prepare(
          "INSERT INTO uploads(id, owner_id, file_name, meta_name, meta_extension, "
          "meta_size, content_type, create_date) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(id, caller, fileName, SafeFileName(file.filename), *extension,
              static_cast<std::int64_t>(file.content.size()), MediaFiles::ContentTypeOf(fileName),
              TimeText::NowIso())
        .Run();
    return Reply::WithJson(UploadJson(id, call.baseUrl), 201);
}

// Links uploads to the caller's profile in two passes. The first checks the form and the owner of
// the entries, so a malformed entry or a foreign upload is refused before anything is linked. The
// second relies on that and dereferences the parsed values without testing them again.
Reply Profiles::Attach(const Call& call, std::int64_t caller) {
    const std::string& path = call.request.path;
    auto body = JsonText::Parse(call.request.body);
    if (!body || !body->is_array() || body->empty()) {
        return ErrorBody{400, "The body must be a list of uploads", "upload", "badbody", "", {}}
            .ToReply(path);
    }
    for (const Json& entry : *body) {
        auto uploadId = JsonText::Int64(entry, "uploadId");
        auto fileType = JsonText::String(entry, "fileType");
        if (!uploadId || !fileType || (*fileType != "LOGO" && *fileType != "ATTACHMENT")) {
            return ErrorBody{400,      "Each entry needs uploadId and fileType LOGO or ATTACHMENT",
                             "upload", "badbody",
                             "",       {}}
                .ToReply(path);
        }
        Statement owner = db.Prepare("SELECT owner_id FROM uploads WHERE id = ?");
        owner.Bind(*uploadId);
        // A missing upload and somebody else's get the same 404, so the reply doesn't reveal which
        // ids exist.
        if (!owner.Step() || owner.Int(0) != caller) {
            return ErrorBody{404, "Upload not found", "upload", "notfound", "", {}}.ToReply(path);
        }
    }
    for (const Json& entry : *body) {
        std::int64_t uploadId = *JsonText::Int64(entry, "uploadId");
        // A logo replaces the previous one and doesn't count towards the attachment limit.
        if (*JsonText::String(entry, "fileType") == "LOGO") {
            db.Prepare("UPDATE profiles SET logo_upload_id = ? WHERE id = ?")
                .Bind(uploadId, caller)
                .Run();
            continue;
        }
        // Asked again for each attachment, so that it counts those this request has just added.
        // The next position follows from MAX, not COUNT, because Detach leaves gaps: with
        // positions 1, 2 and 3 and the second removed, the count is 2 and the maximum 3. The new
        // one gets 4, where count plus one would repeat 3.
        Statement count = db.Prepare(
            "SELECT COUNT(*), MAX(position) FROM attachments "
            "WHERE profile_id = ?");
        count.Bind(caller);
        count.Step();
        // With 19 attached a twentieth is accepted; with 20 the request is refused.
        if (static_cast<std::size_t>(count.Int(0)) >= kMaxAttachments) {
            return ErrorBody{400, "Too many attachments", "upload", "toomany", "", {}}.ToReply(
                path);
        }
        db.Prepare(
              "INSERT OR IGNORE INTO attachments(profile_id, upload_id, position) "
              "VALUES(?, ?, ?)")
            .Bind(caller, uploadId, count.Int(1) + 1)
            .Run();
    }
    return Reply::WithJson(ToJson(caller, call.baseUrl).value_or(Json::object()));
}

// Removes links between the caller's profile and the given uploads. The upload rows and picture
// files stay, so an upload can be attached again later. An id that isn't attached deletes nothing
// and is no error, and an empty list simply returns the profile. Entries carry "id" here, where
// Attach expects "uploadId".
Reply Profiles::Detach(const Call& call, std::int64_t caller) {
    const std::string& path = call.request.path;
    auto body = JsonText::Parse(call.request.body);
    if (!body || !body->is_array()) {
        return ErrorBody{400, "The body must be a list of uploads", "upload", "badbody", "", {}}
            .ToReply(path);
    }
    for (const Json& entry : *body) {
        auto uploadId = JsonText::Int64(entry, "id");
        if (!uploadId) {
            return ErrorBody{400, "Each upload needs its id", "upload", "badbody", "", {}}.ToReply(
                path);
        }
        db.Prepare("DELETE FROM attachments WHERE profile_id = ? AND upload_id = ?")
            .Bind(caller, *uploadId)
            .Run();
    }
    return Reply::WithJson(ToJson(caller, call.baseUrl).value_or(Json::object()));
}

// Reads the current row by index in the column order of the SELECT in Organizations, from id at 0
// to logo_path at 8; change the two together. Step must have succeeded on the row before the call.
Json Profiles::OrganizationJson(Statement& row, const std::string& baseUrl) {
    Json organization = Json::object();
    organization["defaultSpecialization"] = row.Text(7);
    organization["email"] = row.Text(5);
    organization["id"] = row.Int(0);
    organization["inviteBonusAmount"] = row.Int(4);
    organization["inviteCode"] = row.Text(3);
    organization["logo"] = media.LogoJson(row.Text(8), baseUrl);
    organization["phone"] = row.Text(6);
    organization["title"] = row.Text(2);
    organization["type"] = row.Text(1);
    organization["uploads"] = Json::array();
    return organization;
}

// A missing parameter arrives as an empty string and switches its filter off. The type must match
// exactly, while the title matches on a part of it in either case. Filtering happens here and not
// in SQL, so the title test can use the Utf8 helper.
Reply Profiles::Organizations(const Call& call) {
    std::string type = call.request.get_param_value("type.equals");
    std::string title = call.request.get_param_value("title.contains");
    Statement query = db.Prepare(
        "SELECT id, type, title, invite_code, invite_bonus, email, phone, "
        "default_specialization, logo_path FROM organizations ORDER BY title, id");
    Json list = Json::array();
    while (query.Step()) {
        if (!type.empty() && query.Text(1) != type) {
            continue;
        }
        if (!title.empty() && !Utf8::ContainsIgnoringCase(query.Text(2), title)) {
            continue;
        }
        list.push_back(OrganizationJson(query, call.baseUrl));
    }
    return Reply::WithJson(list);
}

// Takes one code that may be an organization's invitation or a promo code. Organizations are tried
// first, so a code present in both tables acts as an invitation. Spaces and tabs around it and its
// letter case don't matter.
Reply Profiles::RedeemCode(const Call& call, std::int64_t caller, const std::string& rawCode) {
    const std::string& path = call.request.path;
    std::string code = rawCode;
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) {
        code.pop_back();
    }
    while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) {
        code.erase(code.begin());
    }
    std::string wanted = Utf8::Lower(code);

    Statement organizations =
        db.Prepare("SELECT id, title, invite_code, invite_bonus FROM organizations");
    // A code that was blank after trimming skips both searches and ends in the 404, so it can't
    // match an organization whose invite code is empty.
    while (!code.empty() && organizations.Step()) {
        if (Utf8::Lower(organizations.Text(2)) != wanted) {
            continue;
        }
        std::int64_t organizationId = organizations.Int(0);
        // Must be read before the UPDATE below; afterwards the caller would look like a member
        // already and the bonus would not be paid. Entering the code of one's present organization
        // again rewrites the same values and pays nothing.
        Statement member = db.Prepare("SELECT organization_id FROM profiles WHERE id = ?");
        member.Bind(caller);
        bool alreadyMember = member.Step() && member.Int(0) == organizationId;
        db.Prepare(
              "UPDATE profiles SET organization_id = ?, entry_organization_id = ?, "
              "organization_title = ? WHERE id = ?")
            .Bind(organizationId, organizationId, organizations.Text(1), caller)
            .Run();
        if (!alreadyMember) {
            Credit(caller, static_cast<double>(organizations.Int(3)));
        }
        return Reply::WithJson(ToJson(caller, call.baseUrl).value_or(Json::object()));
    }

    Statement promos = db.Prepare("SELECT code, coins FROM promo_codes");
    while (!code.empty() && promos.Step()) {
        if (Utf8::Lower(promos.Text(0)) != wanted) {
            continue;
        }
        // The insert is itself the test for earlier use, and it relies on the table refusing a
        // second row with the same profile and code. OR IGNORE lets Run succeed in that case, so
        // the change count decides. The stored spelling is bound, not the typed one: "spring" and
        // "Spring" both record "SPRING" if the table has it so.
        bool fresh = db.Prepare("INSERT OR IGNORE INTO redemptions(profile_id, code) VALUES(?, ?)")
                         .Bind(caller, promos.Text(0))
                         .Run() &&
                     db.Changes() == 1;
        if (!fresh) {
            return ErrorBody{
                400, "Promo code has already been used", "promoCode", "promocodeused", "", {}}
                .ToReply(path);
        }
        // Reached only after the redemption was recorded, so a repeated request is refused above
        // before it can add coins.
        Credit(caller, static_cast<double>(promos.Int(1)));
        return Reply::WithJson(ToJson(caller, call.baseUrl).value_or(Json::object()));
    }
    return ErrorBody{404, "Organization not found", "organization", "notfound", "", {}}.ToReply(
        path);
}

// Changes the given columns of a profile by id. The first loop checks the fields and the second
// writes them, so one bad field means that none is stored.
Reply Profiles::AdminPatch(const Call& call, std::int64_t id) {
    const std::string& path = call.request.path;
    auto body = JsonText::Parse(call.request.body);
    if (!body || !body->is_object()) {
        return ErrorBody{400, "The body must be a JSON object", "profile", "badbody", "", {}}
            .ToReply(path);
    }
    // Used here just to learn whether the profile exists; an UPDATE on an unknown id would change
    // nothing without reporting it.
    if (!ToJson(id, call.baseUrl)) {
        return ErrorBody{404, "Profile not found", "profile", "notfound", "", {}}.ToReply(path);
    }
    struct Column {
        const char* key;
        const char* column;
        enum { Text, Integer, Real, Flag } kind;
    };
    // The list of what may be changed, used by both loops. Column names are pasted into the SQL
    // from here, while keys from the body are only compared, so these entries must stay constants.
    static const Column kColumns[] = {
        {"status", "status", Column::Text},
        {"balance", "balance", Column::Real},
        {"fullName", "full_name", Column::Text},
        {"specialization", "specialization", Column::Text},
        {"email", "email", Column::Text},
        {"phoneNumber", "phone_number", Column::Text},
        {"login", "login", Column::Text},
        {"organizationId", "organization_id", Column::Integer},
        {"entryOrganizationId", "entry_organization_id", Column::Integer},
        {"organizationTitle", "organization_title", Column::Text},
        {"activated", "activated", Column::Flag},
    };
    for (const auto& [key, value] : body->items()) {
        const Column* column = nullptr;
        for (const Column& candidate : kColumns) {
            if (key == candidate.key) {
                column = &candidate;
            }
        }
        // An unknown key leaves column null, which is tested before kind is read. Real takes 5 as
        // well as 5.5, Integer refuses 5.0, and a JSON null fits no kind, so a field can't be
        // cleared with it.
        bool typeOk =
            column != nullptr && ((column->kind == Column::Text && value.is_string()) ||
                                  (column->kind == Column::Integer && value.is_number_integer()) ||
                                  (column->kind == Column::Real && value.is_number()) ||
                                  (column->kind == Column::Flag && value.is_boolean()));
        if (!typeOk) {
            return ErrorBody{400, "Field cannot be changed: " + key, "profile", "badfield", "", {}}
                .ToReply(path);
        }
        // Update and ApplyAutoApproval compare these exact texts, so another spelling would leave
        // the profile in a state they don't recognize.
        if (key == "status") {
            std::string status = value.get<std::string>();
            if (status != "ACTIVE" && status != "PENDING_MODERATION" &&
                status != "PENDING_USER_CORRECTIONS") {
                return ErrorBody{400, "Unknown status " + status, "profile", "badstatus", "", {}}
                    .ToReply(path);
            }
        }
    }
    for (const auto& [key, value] : body->items()) {
        for (const Column& column : kColumns) {
            if (key != column.key) {
                continue;
            }
            std::string sql =
                std::string("UPDATE profiles SET ") + column.column + " = ? WHERE id = ?";
            Statement update = db.Prepare(sql);
            // The types were checked in the first loop, so these conversions match the values they
            // read.
            switch (column.kind) {
                case Column::Text: {
                    std::string text = value.get<std::string>();
                    // FindByEmail searches for the lower-cased form, so an email stored with
                    // capitals would not be found.
                    update.Bind(key == "email" ? Utf8::Lower(text) : text, id);
                    break;
                }
                case Column::Integer:
                    update.Bind(value.get<std::int64_t>(), id);
                    break;
                case Column::Real:
                    update.Bind(value.get<double>(), id);
                    break;
                case Column::Flag:
                    update.Bind(value.get<bool>(), id);
                    break;
            }
            update.Run();
        }
    }
    return Reply::WithJson(ToJson(id, call.baseUrl).value_or(Json::object()));
}
