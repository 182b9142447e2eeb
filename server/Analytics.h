#pragma once

#include "Call.h"
#include "Database.h"
#include "Reply.h"

// Collects the application's usage events in batches, in the order received.
class Analytics {
public:
    static constexpr std::size_t kMaxEventsPerBatch = 500;

    explicit Analytics(Database& db) : db(db) {}

    Reply StoreBatch(const Call& call);
    Reply AdminList(const Call& call);

private:
    Database& db;
};
