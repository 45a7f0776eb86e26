#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace est03 {

// A written report that did not reach its recipients; the text is the
// server's reason, or the transport's.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends a written report as an attachment through an SMTP server with
// libcurl: STARTTLS when an smtp:// server offers it, TLS from the start on
// smtps://. The login comes from the environment (EST03_SMTP_USER and the
// password file named by EST03_SMTP_PASSWORD_FILE), never from the command
// line, and is never printed.
class ReportMail {
public:
    struct Settings {
        std::vector<std::string> to;
        std::string subject;   // empty: the caller's default
        std::string from;      // empty: the login, else est03@ this host
        std::string url;       // smtp://host[:port] or smtps://host[:port]
        std::string user;
        std::string password;
    };
    struct Message {
        std::string subject;
        std::string body;             // plain text, UTF-8
        std::string attachment;       // the file's path
        std::string attachmentType;   // its MIME type
    };

    // Reads --mail-to's list, the server (flag, else EST03_SMTP_URL) and the
    // login from the environment; throws std::invalid_argument on an address
    // that is not one, a line break in the subject (it would add headers), a
    // server that is not smtp:// or smtps:// or has a login in its URL, a user
    // without a password file, and a password file others may read or whose
    // first line is empty.
    static Settings settings(const std::string& to, const std::string& subject, const std::string& from,
                             const std::string& url);
    // Whether a server's host is this machine: every address it resolves to
    // is a loopback one (127.0.0.0/8, ::1); those addresses, when asked.
    static bool onThisMachine(const std::string& host, std::vector<std::string>* addresses = nullptr);
    // Sends; MailError when the server refuses or cannot be reached.
    static void send(const Settings& settings, const Message& message);
    // The MIME type of a report file, by its extension.
    static std::string typeOf(const std::string& path);
};

} // namespace est03
