// Where the settings and the function files lie.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "fit/engine/library/host_services.h"

namespace kavolt::fit {

inline constexpr std::string_view kFunctionFolderName = "FitFunc";

std::filesystem::path UserFolder(const HostLink& host);

// True for the files that came with the program, which are never written.
bool IsShipped(const HostLink& host, const std::filesystem::path& path);

// True for a file below the user's own function folder.
bool IsInUserFunctionFolder(const HostLink& host, const std::filesystem::path& path);

// The zave.ini to read: the user's, or the shipped one while the user has none.
std::filesystem::path GetZaveIniPath(const HostLink& host);

// The zave.ini to write, which is never the shipped one.
std::filesystem::path UserZaveIniPath(const HostLink& host);

// An absolute folder as it is; a relative one where it exists, under the user's or the program's.
std::optional<std::filesystem::path> GetFunctionFolder(const HostLink& host,
                                                       const std::filesystem::path& folder);

// A relative file where it exists under the user's or else the program's folder, never beside a
// script or in the working folder, from which a data folder could replace the fitter's own files.
std::optional<std::filesystem::path> LocateInOwnFolders(const HostLink& host,
                                                        const std::filesystem::path& relative);

// The user's file for the function of that name.
std::filesystem::path DefaultFunctionFilePath(const HostLink& host, std::string_view name);

// Where the preview of the function with that path lies, without `extension`. A function in the
// user's folder may have its previews among the shipped files.
std::filesystem::path ResolvePreviewPath(const HostLink& host, const std::filesystem::path& name,
                                         std::string_view extension);

std::filesystem::path WithDefinitionExtension(std::filesystem::path path);
std::filesystem::path WithoutDefinitionExtension(std::filesystem::path path);

bool FileExists(const std::filesystem::path& path);

}  // namespace kavolt::fit
