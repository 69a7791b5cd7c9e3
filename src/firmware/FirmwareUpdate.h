#pragma once

#include <string>

#include "firmware/BlockSender.h"
#include "firmware/FirmwareFile.h"

class ConnectionSession;
class UpdateSettings;

// The firmware update dialog's logic without its widgets: choosing and reading the update file,
// closing the connection, finding the unit again, and letting the link worker run upgrade cycles
// whose packets come from the block sender. The update ends with posted::UpgradeDone, which the
// connection session answers (OnUpgradeDone). Also the factory reset.
//
// Runs on the user-interface thread, except QueueNextBlocks, which the worker calls.
class FirmwareUpdate {
public:
    // Registers the block sender with the session for as long as this object lives.
    FirmwareUpdate(ConnectionSession& session, UpdateSettings& settings);
    FirmwareUpdate(const FirmwareUpdate&) = delete;
    FirmwareUpdate& operator=(const FirmwareUpdate&) = delete;
    ~FirmwareUpdate();

    // Start-up: takes the last file from the settings, or writes them when there are none yet.
    void LoadSettings();
    // The file dialog; on OK the chosen file and the folder pattern are stored.
    bool ChooseUpdateFile();
    // Reads the file at the update file path, with the messages the user sees on failure.
    bool LoadUpdateFile();

    const std::string& UpdateFilePath() const { return path_; }
    void SetUpdateFilePath(std::string path) { path_ = std::move(path); }
    const std::string& PathPattern() const { return pathPattern_; }
    int ProgressSteps() const { return file_.ProgressSteps(); }
    const FirmwareFile& File() const { return file_; }

    // Dialog commands. OnStartUpdate takes the path field's text; true once the update runs.
    bool OnStartUpdate(const std::string& pathField);
    void OnChooseFile();
    // True when the dialog may close (false while an update runs).
    bool OnCloseRequest();
    // True when the dialog closes (after Yes), false when it stays open.
    bool OnFactoryReset();
    // The dialog has returned.
    void OnDialogClosed();

    // Finds the unit (waiting up to 10 seconds for it) and starts the upgrade cycles.
    bool BeginUpdate();
    // The block sender; on the link worker when the queue is empty.
    void QueueNextBlocks();

    bool Updating() const;

private:
    bool RefuseWhileUpdating();

    ConnectionSession& session_;
    UpdateSettings& settings_;
    FirmwareFile file_;
    BlockSender sender_;
    std::string path_;
    std::string pathPattern_;
};
