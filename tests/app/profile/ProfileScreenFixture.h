/*
 * Puts the profile screen on a canvas with a scripted server, a fake camera and a temporary folder
 * behind it, and gives tests sample models, picker results and readers for the request log. The
 * constructor prepares the backend address, the guide flag, the profile and the camera before it
 * builds and shows the view, then steps frames until the sections are filled. Tests act on the
 * public members directly. The destructor resets the picker script and the camera instance, which
 * are shared by the whole process.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/ProfileModel.h"
#include "backend/Upload.h"
#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/core/Object.h"
#include "platform/media/CameraDevices.h"
#include "platform/media/MediaPicker.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "profile/ProfileUI.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"
#include "support/app/AppTestHarness.h"
#include "ui/BoolHashed.h"

// A camera that is there or not, as the test says.
class FakeCameras : public platform::CameraDevices {
public:
    // The flag is read on each call, so a test can take the camera away after the screen has been
    // built.
    bool AnyPresent() override { return present; }
    bool present = true;
};

// The profile screen built by its layout and shown, against a scripted backend, on a
// device with a camera unless the test takes it away (cameras->present).
class ProfileScreen {
public:
    // The id appears in request paths such as /api/v1/profiles/15/uploads, so tests that script
    // those paths depend on it.
    static ProfileModel SampleProfile() {
        ProfileModel profile;
        profile.id = 15;
        profile.fullName = "Иван Петров";
        profile.phoneNumber = "+7 (900) 111-22-33";
        profile.specialization = "Врач";
        profile.status = "PENDING_USER_CORRECTIONS";
        profile.balance = 200;
        return profile;
    }

    // The id goes into the path and the file name, so several samples stay distinguishable: 44
    // gives 44.jpg.
    static Upload SampleUpload(std::int64_t id) {
        Upload upload;
        upload.id = id;
        upload.path = "http://127.0.0.1:9/uploads/" + std::to_string(id) + ".jpg";
        upload.metaName = std::to_string(id) + ".jpg";
        upload.metaExtension = "jpg";
        upload.metaSize = "1000";
        upload.createDate = "2024-01-01T00:00:00Z";
        return upload;
    }

    static std::string Json(const ProfileModel& profile) { return profile.ToJson().dump(); }
    static std::string Json(const Upload& upload) { return upload.ToJson().dump(); }

    // With gidViewed false the guide dialog opens over the screen; the default keeps it away from
    // tests that look at other dialogs.
    explicit ProfileScreen(const ProfileModel& profile = SampleProfile(), bool gidViewed = true) {
        app.UseBackend(server.BaseUrl());
        BoolHashed(ProfileUI::kGidViewedKey).SetValue(gidViewed);
        app.ProfileHolder().profile = profile;
        auto fake = std::make_unique<FakeCameras>();
        // The raw pointer is taken before the move, because ownership passes to CameraDevices. It
        // stays usable until another instance is set, which the destructor does.
        cameras = fake.get();
        platform::CameraDevices::SetInstance(std::move(fake));
        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        view = &ProfileUI::Build(canvas);
        view->Instantiate();
        view->ShowUI();
        // The first frame starts the sections; the entries come one a frame.
        app.StepFrames(12);
    }

    // This body runs before the members are destroyed, so the app and the server still exist while
    // the shared state is reset.
    ~ProfileScreen() {
        platform::MediaPicker::ClearScript();
        platform::CameraDevices::SetInstance(nullptr);
    }

    // A file of exactly `bytes` bytes (sparse, so large ones cost nothing).
    std::string FileOfSize(const std::string& name, std::uintmax_t bytes) {
        const std::filesystem::path file = dir / name;
        { std::ofstream(file, std::ios::binary); }
        // resize_file needs an existing file, so the stream above creates an empty one and its
        // block closes it before the size is set.
        std::filesystem::resize_file(file, bytes);
        return file.string();
    }

    // Always a success, even for an empty path; the type stays image/jpeg whatever extension the
    // path has.
    static platform::MediaPickResult Picked(const std::string& path) {
        platform::PickedMedia media;
        media.thumbnail = platform::Texture::Blank(16, 8);
        media.type = "image/jpeg";
        media.path = path;
        return platform::MediaPickResult::Success(media);
    }

    // Method and path must match exactly; the results are copies in the order received.
    std::vector<ScriptedHttpServer::Received> RequestsTo(const std::string& method,
                                                         const std::string& path) const {
        std::vector<ScriptedHttpServer::Received> found;
        for (const auto& r : server.Requests()) {
            if (r.method == method && r.path == path) {
                found.push_back(r);
            }
        }
        return found;
    }

    // The picture part of the first upload sent; empty when there was none.
    ScriptedHttpServer::FilePart UploadedFile() const {
        for (const auto& r : RequestsTo("POST", "/api/v1/uploads")) {
            for (const auto& part : r.parts) {
                if (part.name == "file") {
                    return part;
                }
            }
        }
        return {};
    }

    // "METHOD path" of every request, in the order received.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (const auto& r : server.Requests()) {
            lines.push_back(r.method + " " + r.path);
        }
        return lines;
    }

    // Returns an empty string while no dialog is shown, so text left in a closed error dialog is
    // not mistaken for a new error.
    std::string ErrorText() {
        const platform::Text* text = app.Modal().errorModal.descText.Get();
        return app.ShownDialog().empty() || text == nullptr ? "" : text->GetText();
    }

    // Changes made through the reference reach the app's own profile; the holder must have one.
    ProfileModel& Held() { return *app.ProfileHolder().profile; }

    // The order of the members matters. The app is declared after the server and so is destroyed
    // first, while the server it talks to still exists; dir is initialized from folder and has to
    // follow it.
    ScriptedHttpServer server;
    AppTestHarness app;
    ProfileUI* view = nullptr;
    FakeCameras* cameras = nullptr;
    TempDir folder{"medlearn-profile"};
    std::filesystem::path dir = folder.Path();
};
