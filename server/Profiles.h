/*
 * Turns account operations into database work: lookups by phone, email or billing account give an
 * optional profile id, and other methods take such an id to read, patch or credit the profile. The
 * route methods receive a Call, with the caller's id where the route acts on one profile, and
 * return a Reply. Server runs them under its lock, so the class holds no mutex of its own.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Call.h"
#include "Database.h"
#include "JsonText.h"
#include "MediaFiles.h"
#include "Reply.h"
#include "ServerOptions.h"

// Profiles, their uploads and moderation, organizations and promo codes.
class Profiles {
public:
    // Comes to 8589935593. The cast makes the shift 64 bits wide, and ids this large do not fit a
    // 32-bit integer anywhere they are carried.
    static constexpr std::int64_t kFirstProfileId = (std::int64_t{1} << 33) + 1001;
    static constexpr std::int64_t kFirstUploadId = (std::int64_t{1} << 32) + 501;

    // Eleven digits, unique per profile.
    static std::int64_t BillingAccountFor(std::int64_t profileId) {
        // The first profile gets 10000004242 and the next 10000012161; the step of 7919 keeps
        // numbers distinct. An id below kFirstProfileId could give fewer than eleven digits.
        return 10000000000 + (profileId - kFirstProfileId) * 7919 + 4242;
    }

    Profiles(Database& db, const ServerOptions& options, const MediaFiles& media,
             std::filesystem::path uploadsDir);

    // A new profile in PENDING_USER_CORRECTIONS with the starting balance.
    std::optional<std::int64_t> Create(const std::string& phone, const std::string& email,
                                       const std::string& passwordHash);
    std::optional<std::int64_t> FindByPhone(const std::string& phone);
    std::optional<std::int64_t> FindByEmail(const std::string& email);
    std::optional<std::string> PasswordHash(std::int64_t id);

    // The ProfileModel record, with absolute URLs.
    std::optional<Json> ToJson(std::int64_t id, const std::string& baseUrl);
    Json UploadJson(std::int64_t uploadId, const std::string& baseUrl);

    Reply Current(const Call& call, std::int64_t caller);
    Reply Update(const Call& call, std::int64_t caller);
    Reply Upload(const Call& call, std::int64_t caller);
    Reply Attach(const Call& call, std::int64_t caller);
    Reply Detach(const Call& call, std::int64_t caller);
    Reply Organizations(const Call& call);
    Reply RedeemCode(const Call& call, std::int64_t caller, const std::string& code);

    // Moderator and test controls: changes the named fields of a stored profile.
    Reply AdminPatch(const Call& call, std::int64_t id);

    bool Credit(std::int64_t id, double coins);
    std::optional<std::int64_t> FindByBillingAccount(std::int64_t billingAccountId);

private:
    void ApplyAutoApproval(std::int64_t id);
    Json OrganizationJson(Statement& row, const std::string& baseUrl);
    std::int64_t NextId(const char* table, std::int64_t first);

    // Borrowed references: the database, options and media objects must outlive this one.
    Database& db;
    const ServerOptions& options;
    const MediaFiles& media;
    std::filesystem::path uploadsDir;
};
