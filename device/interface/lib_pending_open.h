// The connections of network printers' job opens that were put off for want of the printer's
// answer, kept for the next open.
//
// A line printer daemon that has not answered the open's first commands has them all the same,
// perhaps still unread in its system's buffers (it serves one client at a time, or its process
// stood stopped): a new connection at the next try would leave it a job begun on one connection
// and abandoned for another, which a printer takes for a print cancelled. So the connection of an
// open put off stays, and the next open of the printer on the same channel goes on with it. It is
// ended with a reset once an open of the printer is not put off, and once no open has gone on with
// it for the job stall limit: then its job is no longer tried, and a kept connection that the
// daemon has taken meanwhile would keep the printer from every other client.
#pragma once

#include <cstdint>
#include <string>

#include "interface/lib_connector.h"

/// The connection kept for the printer `deviceURI` and `channel` (the channel as the open asks for
/// it), taken out for an open; none when none is kept for that channel (one kept for another
/// channel is ended).
PendingJobOpen LocalTakePendingOpen(const std::string& deviceURI, std::uint32_t channel);

/// Keeps `open`, whose open of the printer `deviceURI` on `channel` was put off for want of the
/// printer's answer, for the next open; the one kept before for the printer is ended.
void LocalKeepPendingOpen(const std::string& deviceURI, std::uint32_t channel, PendingJobOpen open);

/// Ends the connection kept for the printer `deviceURI`, if any.
void LocalEndPendingOpen(const std::string& deviceURI);
