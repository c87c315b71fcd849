// The event log: the append-only file userEventRecord.txt in the app's data folder, one record per
// account event or repeated download (time line, device line, message, blank line), and its upload to
// object storage, which replaces the server copy with the whole file.
//
// A caller takes the UpdateMessage on its own object (adding one) and awaits OnUpdate as a nested
// routine; when it ends the record is in the file and, with isUp, the upload has been tried. The
// component keeps nothing between calls.
//
// - Records are serialised process-wide: a record waits for the ones started before it, and its time is
//   taken when its turn comes. A record whose caller's object is gone meanwhile is dropped.
// - Without a local file the log is seeded from the server copy (a GET at the storage base URL). Only a
//   "not found" reply means an empty copy; after any other error the record is kept locally and the log
//   is marked unseeded (key "_eventLogUnseeded"): no upload happens until a later record has seeded it,
//   the server copy going first, then the local records. So a network hiccup never replaces the
//   account's server history with less.
// - The file is replaced atomically; a file that is there but cannot be read is left alone (logged).
// - An account id that would reach another key ("/", "\", "..", control characters) gets no upload
//   (logged); the seeding URL escapes it.
// - The put runs on the object-storage service without holding the frame; the routine waits for it. A
//   failure logs "Put object failed, " + the reason, never a credential.
//
// Configuration: "objectStorage.endpoint", "objectStorage.region", "objectStorage.bucket", "caBundle";
// InitSet::urlqorv, accId, accSecret and PlatformMark. Reads "phoneNumber".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace qm {

class UpdateMessage : public eng::Component {
    QM_COMPONENT(UpdateMessage, eng::Component)
public:
    static constexpr const char* kFileName = "userEventRecord.txt";
    static constexpr const char* kKeyPrefix = "apps/quelmora/usereventrecords/";
    static constexpr const char* kSeedFolder = "usereventrecords/";  // under InitSet::urlqorv
    static constexpr const char* kUnseededKey = "_eventLogUnseeded";

    // Appends a record with message `msg` (unchanged, line breaks and all); with `isUp` then uploads
    // the whole log. `pn` is the account id for the seeding and the key; empty = the stored one.
    eng::Routine OnUpdate(std::string msg, bool isUp, std::string pn);

    // "2024-3-5 9:7:0": no leading zeros, 24-hour clock.
    static std::string TimeLine(const eng::DateTime& t);
    // Channel, "  6.1.5  ", operating system, "  ", device name, "  ", device id.
    static std::string DeviceLine();
    // The object key of the log of that account id (channel + device id when it is empty).
    static std::string UploadKey(const std::string& accountId);
    // Whether an account id may become part of a key.
    static bool IsKeySafe(const std::string& accountId);
    // The seeding address: the storage base URL + "usereventrecords/" + escaped account id + ".txt".
    static std::string SeedUrl(const std::string& accountId);
    static std::string FilePath();
};

}  // namespace qm
