// The steps the program's saves are made of (formats/safe_write.h, formats/folder_save.h):
// a failure described in the user's terms, a write made durable, a file's old contents
// read back for a way back.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <system_error>

#include "formats/safe_write.h"
#include "platform/file_sync.h"
#include "platform/regular_file.h"

class QFileDevice;

namespace write_steps {

QString QtName(const std::filesystem::path& file);

// What the system says about the call that has just failed, on `file`; `device`, when
// given, supplies the toolkit's text for a code the program has no words for.
WriteFailure Failed(const FileToWrite& file, WriteFailure::Step step, int code,
                    const QFileDevice* device = nullptr);

// A refusal of the program's own, in the words of the system's code nearest to it (none for
// a pipe or a device: the system has no code for "not a regular file").
WriteFailure FailedWith(const FileToWrite& file, WriteFailure::Step step,
                        platform::FileProblem problem, int nearestCode = 0);

int CodeOf(const std::error_code& error);

// Why a file could not be opened as a regular file.
WriteFailure OpenFailed(const FileToWrite& file, platform::OpenOutcome outcome, int code);

// The new file beside the old one was refused for want of permission, or the folder takes
// no new file: the old file itself may still be open to change where it stands.
bool MayRewriteInPlace(const QString& name, int createError);

// Writes all of `bytes` and makes them durable, on a file opened unbuffered.
std::optional<WriteFailure> WriteAndSync(const FileToWrite& file, QFileDevice& out,
                                         const QByteArray& bytes);

// Reads `file` as it stands; nullopt after a failure, which `failure` then describes.
std::optional<QByteArray> ReadOld(const FileToWrite& file, std::optional<WriteFailure>& failure);

}  // namespace write_steps
