// The network transport's context and helpers, shared by its source files only.
//
// Helpers return a transport code: 0 success, -1 failure without a code, otherwise the number n
// that the public functions report as n | kCaioCodeBit.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transport/caio.h"

inline constexpr int kNoSocket = -1;

inline constexpr std::uint16_t kLprPort = 515;
inline constexpr std::uint16_t kControlDatagramPort = 47545;
inline constexpr std::uint16_t kControlStreamPort = 9007;
inline constexpr std::uint16_t kEventPortFirst = 52685;
inline constexpr std::uint16_t kEventPortLast = 52940;

inline constexpr std::size_t kDatagramBufferSize = 10240;  // bytes; a datagram this long is refused
inline constexpr std::size_t kEventBufferSize = 65536;     // bytes
inline constexpr std::size_t kMaxEventAddresses = 16;

/// Kinds of an event-address record.
inline constexpr std::int16_t kEventKindIPv4 = 2;
inline constexpr std::int16_t kEventKindIPv6 = 20;

/// One resolved socket address with what a socket for it needs.
struct ResolvedAddress {
    int flags = 0;
    int family = AF_UNSPEC;
    int socketType = 0;
    int protocol = 0;
    sockaddr_storage address{};
    socklen_t length = 0;
};
using AddressList = std::vector<ResolvedAddress>;

/// The local end where a printer may send events (only when the open is given a record).
struct CaiolibEventPort {
    std::vector<int> sockets;
    AddressList localAddresses;
    std::vector<std::uint8_t> buffer;
};

/// How far the end of a job's data connection has got (zAwaitJobTaken).
struct CaiolibJobEnd {
    bool lpr = false;            // the connection runs the LPR receive-job exchange
    bool dataEnded = false;      // the sending side is shut: the printer has seen the data's end
    bool acknowledged = false;   // the LPR daemon acknowledged the data file
    bool printerClosed = false;  // the printer closed its side
    bool taken = false;          // the close found every byte taken: the connection may end orderly
    std::int64_t queued = -1;    // bytes the printer had not taken at the last close; -1 before
    std::int32_t waitLimit = kCaioJobTimeLimit;  // each close waits as long as the last write
};

/// How far a job connection's LPR receive-job exchange has come: its commands go in order, each
/// answered before the next is sent.
struct CaiolibLprExchange {
    std::size_t commandsSent = 0;  ///< the receive-job command, the control file's two, the data's
    bool answerAwaited = false;    ///< the last command sent has not been answered yet
};

/// The state of one network transport handle.
struct CaiolibContext {
    std::optional<std::string> address;
    bool isOpen = false;
    std::int32_t openMode = kCaioModeJobData;
    int socket = kNoSocket;
    AddressList remoteAddresses;  // only the first entry is used
    std::vector<std::uint8_t> datagramBuffer;
    std::size_t datagramHeld = 0;  // bytes received, not yet delivered, at the front
    CaiolibEventPort eventPort;
    CaiolibJobEnd jobEnd;            // job data connections only
    CaiolibLprExchange lprExchange;  // job data connections over LPR only
};

/// Directions of zDataTransfer.
enum CaiolibDirection : int {
    kStreamReceive = 0,
    kStreamSend = 1,
    kDatagramReceive = 2,
    kDatagramSend = 3,
};

/// The channel status for a transport code: 0 and -1 unchanged, any other n as n | kCaioCodeBit.
std::int32_t caiolibStatus(std::int32_t code);

/// The transport code n for `error` (an errno value), through the library's one errno table;
/// kCaioFailure (-1) for 0 and for a value the table does not know.
std::int32_t caiolibCodeFromErrno(int error);
/// The code for the current errno, or -1 when errno is 0 or unknown.
std::int32_t caiolibCodeFromCurrentErrno();

/// Resolves the host of `address` (up to the first "%" or "/") for `port` (0: no service).
/// Stream sockets for modes 0 and 2, datagram sockets for mode 1. The passive form adds the IPv6
/// addresses of every interface.
std::int32_t zInitSocket(const std::string& address, std::uint16_t port, std::int32_t mode,
                         bool passive, AddressList& result);

/// Makes a socket for `entry`; an IPv6 link-local entry gets the scope of the interface named
/// after "%" in `address`.
std::int32_t zDoSocket(const std::string& address, ResolvedAddress& entry, int& socketOut);

/// Connects the context's socket to its first remote address within `timeLimit`.
std::int32_t zConnect(CaiolibContext& context, std::int32_t timeLimit);

/// Waits up to `wait` for `events` (poll events) on `socket` within the calling thread's wait
/// limit (transport/wait_limit.h): 0 once ready (an error or hang-up counts as ready, for the
/// operation to report it), kCaioCodeTimedOut when `wait` or the limit's deadline passed first,
/// kCaioCodeCancelled when the limit was abandoned, otherwise the code of the wait's own failure.
std::int32_t zAwaitSocket(int socket, short events, std::chrono::milliseconds wait);

/// Sets the file status flags of `socket`; the code of the failure, or 0.
std::int32_t zSetBlockMode(int socket, int flags);

/// Resolves, connects and, on port 515, runs the LPR receive-job exchange. A daemon that does
/// not answer a command within `timeLimit` leaves the open timed out with its connection kept
/// (zLprAwaitsAnswer): the command is in the printer's hands, and the next open of the handle goes
/// on with the exchange where it stopped, so that the printer never finds a job begun on one
/// connection and abandoned for another. Any other failure ends the connection with a reset.
std::int32_t zJobOpen(CaiolibContext& context, const std::string& address, std::uint16_t port,
                      std::int32_t timeLimit);

/// Whether the handle keeps the connection of an LPR open that timed out awaiting the daemon's
/// answer to a command.
bool zLprAwaitsAnswer(const CaiolibContext& context);

/// Sends one command (with a terminating zero byte when asked). 107 when the command is too long
/// or cannot be sent; 108 when the daemon had spoken before the command was sent.
std::int32_t zSendCommand(CaiolibContext& context, bool withTerminator, std::int32_t timeLimit,
                          std::string_view command);

/// Waits up to `timeLimit` for the daemon's answer to the command sent last: one zero byte
/// acknowledges it. 60 when nothing came in time (no refusal); 107 when the connection ended
/// first; 108 when the daemon refuses it (any other byte).
std::int32_t zAwaitAcknowledgement(CaiolibContext& context, std::int32_t timeLimit);

/// The bytes this host holds for the printer on `socket`, sent or not, that the printer has not
/// acknowledged; -1 with errno set when they cannot be read.
std::int64_t zQueuedBytes(int socket);

/// One transfer in `direction`; `count` is the bytes offered or the room given on input, the bytes
/// moved on output.
std::int32_t zDataTransfer(CaiolibContext& context, CaiolibDirection direction, void* buffer,
                           std::uint64_t& count, std::int32_t timeLimit);

/// 0 while the LPR daemon of a job connection has said nothing since the data file was
/// announced: it speaks only once it has read the data's end. kCaioCodeJobRefused when it has
/// sent a byte before that; kCaioCodeReset when it has closed its side before that (the printer
/// went away, or ended the connection, before it could have taken the job); the code of a failed
/// look (a reset).
std::int32_t zLprCheckSilentDuringData(const CaiolibContext& context);

/// Ends the sending of a job's data (once) and waits up to `timeLimit`, within the calling
/// thread's wait limit, for the printer to have taken every byte: the socket's send queue empty
/// and, over LPR, the data file acknowledged by the daemon (a zero byte after it has read the
/// data's end) or the daemon's side closed after that end. 0 once taken. While not:
/// kCaioCodeTryAgain when the printer took bytes since the last close, else kCaioCodeTimedOut;
/// the connection then stays for another close. A daemon that refuses the data file (any other
/// byte, or a byte before the data's end) gives kCaioCodeJobRefused; one that closed its side
/// before the data's end, like a reset (the printer went away with bytes unread, or closed and
/// reset the bytes that came after, also before the data's end), the reset's code; an abandoned
/// wait kCaioCodeCancelled.
std::int32_t zAwaitJobTaken(CaiolibContext& context, std::int32_t timeLimit);
/// How often the send queue is looked at while the printer takes the job's last bytes.
inline constexpr std::chrono::milliseconds kJobDrainStep{20};

/// Takes the scope a kernel may embed in bytes 2 and 3 of a link-local IPv6 address out into
/// `scope` and clears those bytes; other addresses are left alone.
void zCheckLinkLocalAddressAndMaskScopeID(std::uint8_t (&address)[16], std::uint32_t& scope);

/// Binds an event port of `mode`'s socket type for the open's remote address and fills `record`;
/// when nothing can be bound the record holds zeros with the remote's kind and the event state
/// is released.
void caiolibOpenEventPort(CaiolibContext& context, std::int32_t mode, CaioEventAddress& record);

/// Closes `socket` (when it is one) with a reset: bytes still queued for the peer are dropped,
/// never delivered to a printer that resumes later. Sets it to kNoSocket.
void zCloseWithReset(int& socket);

/// Returns the context to the created state: closes sockets and frees every buffer. A job's
/// connection whose printer has not taken the whole job is ended with a reset.
void zCleanupContext(CaiolibContext& context);
void zCleanupContextEventPort(CaiolibContext& context);

// LPR receive-job pieces.
inline constexpr std::string_view kLprDefaultQueue = "Orvane";
inline constexpr std::string_view kLprUser = "MacUser";
inline constexpr std::string_view kLprJobName = "untitled";
inline constexpr std::string_view kLprAnnouncedDataSize = "125899906843000";
inline constexpr char kLprAcknowledged =
    0;  // RFC 1179: a zero byte acknowledges, any other refuses
inline constexpr std::size_t kLprMaxHostName = 31;  // RFC 1179 7.2: host name <= 31 characters
inline constexpr std::size_t kCommandBufferSize = 10240;

namespace device {

/// The queue: the text after the first "/" of the address, the default when none or empty.
std::string lprQueueName(const std::string& address);
/// The job number: the process id modulo 1000, three digits.
std::string lprJobNumber(unsigned long processId);
/// The host name cut to 31 characters.
std::string lprHostName(std::string_view host);
/// The control file text for a job from `host`.
std::string lprControlFile(std::string_view host, std::string_view jobNumber);

}  // namespace device
