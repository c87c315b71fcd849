// The named messages with which a picker or library screen hands the chosen file to the object that
// opened it. The sender decides between video and picture by the message name.
#pragma once

namespace qm::MediaPickAnswer {

inline constexpr const char* LoadMovie = "LoadMovie";          // text: absolute path of a video
inline constexpr const char* GetTexture2D = "GetTexture2D";    // text: absolute path of a picture
inline constexpr const char* receiveImport = "receiveImport";  // text list: paths to import
inline constexpr const char* WaitNextPlay = "WaitNextPlay";    // text: next/previous path, "" for none

}  // namespace qm::MediaPickAnswer
