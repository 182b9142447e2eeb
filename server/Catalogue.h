/*
 * Declares the catalogue service, which reads the course from the database and keeps what users
 * finish and buy. Methods that act for a user take the profile id as caller and do not
 * authenticate it themselves, so the route has to establish it first.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Call.h"
#include "Database.h"
#include "MediaFiles.h"
#include "Profiles.h"
#include "Reply.h"
#include "ServerOptions.h"

// Sections, lessons, bundles, the users' progress and what they buy with coins.
class Catalogue {
public:
    static constexpr int kPageSize = 20;

    Catalogue(Database& db, Profiles& profiles, const MediaFiles& media,
              const ServerOptions& options);

    Reply Sections(const Call& call);
    Reply Lessons(const Call& call);
    Reply Bundles(const Call& call);
    Reply GetProgress(const Call& call, std::int64_t caller);
    Reply PutProgress(const Call& call, std::int64_t caller);
    Reply BuyLesson(const Call& call, std::int64_t caller, const std::string& lessonId);
    Reply BuyHint(const Call& call, std::int64_t caller, const std::string& lessonId,
                  const std::string& gameUuid);

    // Reads the database on each call; nothing is cached, so the result reflects purchases just
    // made.
    Json Progress(std::int64_t profileId);

private:
    // The initial values are what a request without paging parameters gets: the first 20 rows,
    // ascending.
    struct Page {
        int number = 0;
        int size = kPageSize;
        bool descending = false;
    };
    std::optional<Page> ReadPage(const httplib::Request& request);
    std::vector<std::int64_t> AvailableLessons(std::int64_t profileId);
    std::vector<std::string> GamesOf(std::int64_t lessonId);
    // Rewrites the stored "/media/..." picture paths of games as absolute URLs.
    void AbsolutePaths(Json& value, const std::string& baseUrl);

    // Held by reference, so these objects must outlive the catalogue.
    Database& db;
    Profiles& profiles;
    const MediaFiles& media;
    const ServerOptions& options;
};
