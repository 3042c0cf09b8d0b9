// What the spooling framework told of a background print that did not go out: the folder and why
// it was not spooled, or why the job is kept and not sent yet (its stopped queue's reason among
// it), as the print's alert shows it below its message.
#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

/// The spooling framework's notice of the last job this process opened or closed, as alert text
/// (its first letter a capital, the spool folder's path breaking at its folders), when
/// `printResult` is the result of a spooled print that the framework tells of: a spool folder
/// that was not used or not written, one without room, a job kept in it; else empty.
std::string SpoolingNoticeText(std::int64_t printResult);

}  // namespace dialogs
