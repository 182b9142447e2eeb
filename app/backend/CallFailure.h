#pragma once

// Why a backend call failed, as the request frame judged it: the status that came back (0
// when nothing arrived) and whether an answer came but could not be read (not JSON, cut
// short, or of the wrong kind for the endpoint). A caller reads it right after its
// completion ran with the failure value, to tell a refusal from a fault of the way there.
struct CallFailure {
    long code = 0;
    bool unreadable = false;

    // Nothing arrived: no connection, a connection dropped before any answer, a time-out.
    bool NothingArrived() const { return code == 0 && !unreadable; }
    // The server read the request and said no to it (a wrong code, a refused token, a
    // missing record): a 4xx, but not "come back later" (408, 429).
    bool Refused() const {
        return !unreadable && code >= 400 && code < 500 && code != 408 && code != 429;
    }
};
