#pragma once

// The fault matrix: every backend endpoint the application calls, under every kind of fault
// a bad network or a broken backend gives, driven through the real binary against
// medlearn-server's scripted faults. A row is one endpoint with one expected outcome per
// fault class; a group of rows shares one application process, which walks its cells in turn.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/ServerProcess.h"

namespace FaultMatrix {

// The columns of every row, in the order a row lists its outcomes.
enum class FaultClass {
    NoConnection,  // the server is stopped: nothing listens on its port
    Dropped,       // the connection closes after the request, with no answer
    Status400,
    Status401,
    Status403,
    Status404,
    Status413,
    Status429,
    Status500,
    HtmlPage,       // a gateway's 502 page instead of JSON
    MalformedJson,  // a 200 whose body is broken JSON
    Truncated,      // a 200 that announces its whole length and breaks off
    WrongTypes,     // a 200 of the right kind whose fields have the wrong types
    Slow,           // no byte for longer than the stall time-out
};
inline constexpr std::size_t kFaultClassCount = 14;
extern const std::array<FaultClass, kFaultClassCount> kFaultClasses;
std::string NameOf(FaultClass fault);

// What the application shows after the faulty answer.
struct Outcome {
    enum class Kind {
        NoConnectionDialog,  // the no-connection dialog with its retry
        ErrorDialog,         // the error dialog with `text`
        NoDialog,            // the answer was taken as a success
        SignInScreen,        // the error dialog with `text` over the phone sign-in screen
    };
    Kind kind = Kind::NoDialog;
    std::string text;
};

// What an endpoint reads from a successful answer.
enum class Answer { Record, Array, Nothing, Token };

class Walk;

// One row: an endpoint, how a user makes the application call it, and what each fault leads
// to. The hooks run in the walk's application from where the previous cell left it.
struct Endpoint {
    std::string name;
    std::string method;
    // The path the server's fault is set on (it may name the signed-in profile).
    std::function<std::string(Walk&)> path;
    Answer answer = Answer::Record;
    // A body of the endpoint's kind that reads, and one of the same kind whose fields have
    // the wrong types (the lenient reading must still hand it on).
    std::function<std::string(Walk&)> sample;
    std::function<std::string(Walk&)> wrongTypes;
    std::array<Outcome, kFaultClassCount> outcomes;
    // Cells not walked, each with its reason beside it in the row.
    std::vector<FaultClass> skipped;

    // What comes before the request under test and must not meet the fault (the upload
    // before the photo is linked, the code typed); may be empty.
    std::function<void(Walk&)> prepare;
    // Sends the request as the user does.
    std::function<void(Walk&)> act;
    // Waits for and checks what a successful answer shows.
    std::function<void(Walk&)> succeeded;
    // From what a success left back to where `act` starts; may be empty.
    std::function<void(Walk&)> reset;
    // The screen that stays after a failure, with its dialog closed.
    nlohmann::json failedScreen;
    // Extra checks after a failure (the code kept, the entries still there); may be empty.
    std::function<void(Walk&, const Outcome&)> afterFailure;
    // What the user does after a failure to have the screen back, with its check; empty: go
    // back to where `act` starts (`reset`) if the failure left the app elsewhere, then act
    // again and check the success strictly (`recovered`).
    std::function<void(Walk&)> recover;
    // The strict check of a normal answer after a failure; empty: `succeeded`.
    std::function<void(Walk&)> recovered;
    // Where a failure leaves the app when that is not where `act` starts; may be empty.
    std::function<void(Walk&)> backAfterFailure;
    // Each cell ends with a normal answer (act, success, reset); off for calls whose success
    // changes what later cells act on (a sign-in, a purchase): they get it after their last
    // cell only.
    bool recoverEachCell = true;
    // The no-connection dialog's retry stands for the normal answer that follows a cell;
    // off for calls that others share a request burst with (the hourly refresh).
    bool retryRecovers = true;
};

// The outcomes the request frame gives each fault class, for an endpoint that reads
// `answer`; a row changes the cells its screen decides otherwise.
std::array<Outcome, kFaultClassCount> Standard(Answer answer);
std::array<Outcome, kFaultClassCount> With(std::array<Outcome, kFaultClassCount> outcomes,
                                           FaultClass fault, Outcome outcome);

// The application and server of one group, and the steps every cell takes.
class Walk {
public:
    Walk(AppProcess& app, ServerProcess& server) : app(app), server(server) {}

    AppProcess& app;
    ServerProcess& server;

    // An answer that must be ok; a failure is reported with `what` and returns false.
    bool Ok(const nlohmann::json& answer, const std::string& what);
    bool Active(const nlohmann::json& target);
    bool DialogShown();
    std::string TextOf(const nlohmann::json& target);
    std::size_t ActiveChildren(const nlohmann::json& target);
    // Closes the dialog on screen with the Back key.
    void CloseDialog();
    // Runs frames until every request has been answered.
    void Settle();
    // The id of the signed-in profile, from the paths the application asked for.
    std::int64_t ProfileId();
    // A Russian national number not used yet on this server.
    std::string NextPhone();
    // The national number of the last sign-in.
    const std::string& PhoneOfSignIn() const { return phoneOfSignIn; }
    // Signs in by SMS with `nationalNumber` and enters the main scene with its dialogs closed.
    void SignInToMain(const std::string& nationalNumber);

    // Every cell of `endpoint`, in the order of kFaultClasses.
    void Cells(const Endpoint& endpoint);

private:
    void Cell(const Endpoint& endpoint, FaultClass fault);
    void Recover(const Endpoint& endpoint);
    void ExpectOutcome(const Endpoint& endpoint, const Outcome& outcome);
    void ExpectStoresKept(const nlohmann::json& prefs, const nlohmann::json& keys);
    std::optional<nlohmann::json> FaultFor(const Endpoint& endpoint, FaultClass fault);

    std::int64_t profileId = 0;
    int phones = 0;
    std::string phoneOfSignIn;
};

}  // namespace FaultMatrix
