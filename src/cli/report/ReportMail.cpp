/*
 * Checks the mail flags and the login, then sends one finished report as an attachment over SMTP
 * with libcurl. settings() turns flags and environment into a Settings, throwing
 * std::invalid_argument before a connection is made. send() takes that and a message, decides from
 * where the server's name resolves whether TLS is mandatory, builds the envelope, headers and MIME
 * parts, and runs one blocking transfer. Meanwhile onDebug() notes the server's refusals in a
 * Dialogue, from which a failed transfer's MailError takes its reason, with the login held back.
 */
#include "ReportMail.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QByteArray>
#include <QDateTime>
#include <QUrl>
#include <QUuid>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace est03 {

namespace {

// getenv gives null for an unset name, which a std::string cannot be built from; callers thus see
// unset and empty alike.
std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The message names the flag but leaves the text out, as a line break in it would split the error
// line too.
void refuseLineBreaks(const std::string& what, const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument(what + " holds a line break");
}

// Both searches fail together on blank text, so testing b alone is enough before e is used. "  a
// b" with a tab after it gives b = 2 and e = 4, so three characters from 2: "a b".
std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// An address as MAIL FROM and RCPT TO carry it: a local part of the plain
// characters (no space, quote, angle bracket or line break) and single dots,
// '@', a domain of letters, digits, hyphens and single dots; bytes beyond
// ASCII for international names.
bool isAddress(const std::string& address)
{
    // Exactly one '@' is accepted: "a@b@c" is refused, as is text with none.
    const size_t at = address.find('@');
    if (at == std::string::npos || address.find('@', at + 1) != std::string::npos)
        return false;
    // The empty test comes first, since front() and back() need a character. The same dot rules
    // serve both halves; only the extra characters differ.
    auto dotted = [](const std::string& part, const char* others) {
        if (part.empty() || part.front() == '.' || part.back() == '.' || part.find("..") != std::string::npos)
            return false;
        return std::all_of(part.begin(), part.end(), [others](char c) {
            // isalnum is undefined for negative values, which a plain char may hold for bytes from
            // 0x80 up.
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x80 || std::isalnum(u) || c == '.' || std::strchr(others, c);
        });
    };
    return dotted(address.substr(0, at), "!#$%&'*+-/=?^_`{|}~") && dotted(address.substr(at + 1), "-");
}

// Line breaks are looked for before trimming, which takes off spaces and tabs only. An empty list
// item, as in "a@x,,b@y", has no '@' and is refused here.
std::string checkedAddress(const std::string& flag, const std::string& text)
{
    refuseLineBreaks(flag, text);
    const std::string address = trimmed(text);
    if (!isAddress(address))
        throw std::invalid_argument(flag + ": \"" + address + "\" is not an e-mail address");
    return address;
}

// The password file's first line; a file others may read holds no secret.
std::string readPassword(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: cannot read " + path);
    // One group or other bit is enough to refuse, write and execute included: 0640 leaves 0040 and
    // fails, 0600 and 0400 pass.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: " + path
                                    + " may be read by others; make it readable by its owner only (chmod 600)");
    std::ifstream in(path);
    std::string line;
    // An empty file ends here, as getline fails when it reads nothing; a file that starts with a
    // newline reaches the empty-line message below.
    if (!in || !std::getline(in, line))
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: cannot read " + path);
    // getline stops at the newline and leaves the carriage return of a CRLF file, which would
    // otherwise become part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: the first line of " + path + " is empty");
    return line;
}

// A header's text in RFC 2047 encoded words when it is not plain ASCII.
std::string headerText(const std::string& text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return text;
    // Words of at most 45 bytes (60 in base64), cut between characters.
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        // 45 bytes make 60 in base64; with the 12 characters of "=?UTF-8?B?" and "?=" a word is 72
        // long, within the 75 that RFC 2047 allows.
        size_t end = std::min(text.size(), at + 45);
        // A byte of the form 10xxxxxx continues a character, so the cut moves back to where that
        // character starts. With 44 ASCII letters before a two-byte letter, end = 45 lands on its
        // second byte and drops to 44.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // Readers drop the blank between two adjacent encoded words, so it does not show in the
        // subject.
        if (!out.empty())
            out += ' ';
        out += "=?UTF-8?B?" + QByteArray(text.data() + at, static_cast<qsizetype>(end - at)).toBase64().toStdString() + "?=";
        at = end;
    }
    return out;
}

std::string hostName()
{
    // The zeroed buffer and the length one short of it keep the name terminated even when the
    // system cuts it.
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 && *name ? name : "localhost";
}

// What the dialogue with the server is read for: its last refusal (a 4xx or
// 5xx reply), the reason of a failure; and what the login sent, so that a
// refusal repeating it is not shown.
struct Dialogue {
    std::string refusal;
    // send() puts in the password's known forms before the transfer; onDebug() adds the words of
    // the login as they go out.
    std::vector<std::string> secrets;
    // Set by an AUTH command and cleared by the first reply that is not a 3xx challenge.
    bool loggingIn = false;
};

std::string lineOf(const char* data, size_t size)
{
    // libcurl's debug data carries no terminating zero, so the size bounds the copy.
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// libcurl calls this for each piece of the dialogue, with the Dialogue given as CURLOPT_DEBUGDATA.
// Outgoing headers are the commands sent, incoming ones the server's replies; other kinds are
// passed over. libcurl expects 0 back.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* state)
{
    auto& dialogue = *static_cast<Dialogue*>(state);
    if (type == CURLINFO_HEADER_OUT) {
        const std::string line = lineOf(data, size);
        if (line.rfind("AUTH ", 0) == 0)
            dialogue.loggingIn = true;
        // The command's arguments and every answer to the server's challenges.
        if (dialogue.loggingIn) {
            // The answer to a 334 challenge stands alone on its line, without AUTH, so loggingIn
            // decides what is taken. Words of up to five characters are left out: "AUTH PLAIN
            // abcdefgh" records "abcdefgh" but not "PLAIN", so a refusal that merely names the
            // method can still be shown.
            std::stringstream words(line.rfind("AUTH ", 0) == 0 ? line.substr(5) : line);
            for (std::string w; words >> w;)
                if (w.size() > 5)
                    dialogue.secrets.push_back(w);
        }
    } else if (type == CURLINFO_HEADER_IN && size > 0) {
        const std::string line = lineOf(data, size);
        // A 3xx reply asks for the next step of the login; another reply ends it. The secrets
        // stay, so the refusal that ends a login is still compared with them below.
        if (data[0] != '3')
            dialogue.loggingIn = false;
        if (data[0] == '4' || data[0] == '5') {
            const bool repeats = std::any_of(dialogue.secrets.begin(), dialogue.secrets.end(),
                                             [&line](const std::string& s) { return line.find(s) != std::string::npos; });
            // When the reply repeats a secret only its three-digit code is kept. A later refusal
            // replaces an earlier one.
            dialogue.refusal = repeats ? line.substr(0, 3) + " and the login it was sent, not shown" : line;
        }
    }
    return 0;
}

// One deleter for the three libcurl types held in unique_ptr here; the pointer's type picks the
// function that frees it.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

ReportMail::Settings ReportMail::settings(const std::string& to, const std::string& subject, const std::string& from,
                                          const std::string& url)
{
    Settings s;
    std::stringstream list(to);
    // An empty list gives no item and is caught below. A comma at the very end adds none either,
    // while an empty item between two commas is refused.
    for (std::string address; std::getline(list, address, ',');)
        s.to.push_back(checkedAddress("--mail-to", address));
    if (s.to.empty())
        throw std::invalid_argument("--mail-to: no address");
    refuseLineBreaks("--mail-subject", subject);
    s.subject = subject;
    s.url = url.empty() ? environment("EST03_SMTP_URL") : url;
    // A login in the URL would be in the process list and the shell's history;
    // the URL is not repeated, as it holds one.
    if (s.url.find('@') != std::string::npos)
        throw std::invalid_argument("--smtp: the URL holds a login; give it in EST03_SMTP_USER and "
                                    "EST03_SMTP_PASSWORD_FILE instead");
    refuseLineBreaks("--smtp", s.url);
    // A prefix test that is case-sensitive. An empty URL fails it too and gets its own message.
    if (s.url.rfind("smtp://", 0) != 0 && s.url.rfind("smtps://", 0) != 0)
        throw std::invalid_argument(s.url.empty() ? "--mail-to needs the SMTP server: --smtp URL or EST03_SMTP_URL"
                                                  : "--smtp: " + s.url + " is not an smtp:// or smtps:// URL");
    s.user = environment("EST03_SMTP_USER");
    const std::string file = environment("EST03_SMTP_PASSWORD_FILE");
    // Checked before the file is read, so a user without a password stops here and not at the
    // server.
    if (!s.user.empty() && file.empty())
        throw std::invalid_argument("EST03_SMTP_USER needs its password: EST03_SMTP_PASSWORD_FILE names no file");
    if (!file.empty())
        s.password = readPassword(file);
    // The sender is chosen last, since its default may be the user read above. It serves as both
    // MAIL FROM and the From header, so a given one passes the same check as a recipient.
    if (!from.empty())
        s.from = checkedAddress("--mail-from", from);
    else
        s.from = isAddress(s.user) ? s.user : "est03@" + hostName();
    return s;
}

// Addresses are appended in the resolver's order, whatever the answer turns out to be. One address
// outside the loopback ranges makes the answer false.
bool ReportMail::onThisMachine(const std::string& host, std::vector<std::string>* addresses)
{
    addrinfo hints{};
    // Without a socket type getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A name that does not resolve counts as elsewhere, so send() then demands TLS for a login.
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return false;
    bool loopback = true;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ai_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            loopback = loopback && (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
            ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            if (addresses)
                addresses->push_back(text);
        } else if (a->ai_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            loopback = loopback && IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            // The brackets keep the address's own colons apart from those of send()'s "host:port:"
            // entry.
            if (addresses)
                addresses->push_back(std::string("[") + text + "]");
        } else {
            loopback = false;
        }
    }
    ::freeaddrinfo(found);
    return loopback;
}

std::string ReportMail::typeOf(const std::string& path)
{
    // Without a dot, find_last_of gives npos and adding 1 wraps to 0, so the whole path is
    // compared as the extension.
    const std::string ext = path.substr(path.find_last_of('.') + 1);
    if (ext == "pdf")
        return "application/pdf";
    if (ext == "xlsx")
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (ext == "csv")
        return "text/csv";
    return "application/octet-stream";
}

void ReportMail::send(const Settings& settings, const Message& message)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw MailError("cannot start the mail transfer");
    CURL* c = curl.get();
    // libcurl writes here during the transfer, so the buffer must outlast it. Zeroed, it shows by
    // staying empty that libcurl left no detail.
    char error[CURL_ERROR_SIZE] = {};
    Dialogue dialogue;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, settings.url.c_str());
    // STARTTLS when the server offers it; a login never crosses the network in
    // clear: with one, a server elsewhere than this machine must offer it.
    // This machine is where the name leads, not what it looks like, and the
    // connection goes to the addresses that were checked.
    const QUrl url(QString::fromStdString(settings.url));
    // QUrl gives an IPv6 host without its brackets, the form that getaddrinfo and inet_pton take.
    const std::string host = url.host().toStdString();
    std::vector<std::string> addresses;
    const bool local = onThisMachine(host, &addresses);
    std::unique_ptr<curl_slist, CurlDeleter> pinned;
    in6_addr literal{};
    // A host that is already an address has no name to pin. literal is only scratch space: 16
    // bytes, enough for either family.
    if (local && ::inet_pton(AF_INET, host.c_str(), &literal) != 1 && ::inet_pton(AF_INET6, host.c_str(), &literal) != 1) {
        const int port = url.port(url.scheme() == QLatin1String("smtps") ? 465 : 25);
        std::string entry = host + ":" + std::to_string(port) + ":";
        for (size_t i = 0; i < addresses.size(); ++i)
            entry += (i ? "," : "") + addresses[i];
        pinned.reset(curl_slist_append(nullptr, entry.c_str()));
        curl_easy_setopt(c, CURLOPT_RESOLVE, pinned.get());
    }
    // TRY goes on in clear when the server offers no STARTTLS, while ALL fails the transfer. The
    // cast is needed because curl_easy_setopt is variadic and reads a long.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(settings.user.empty() || local ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Bounds the whole transfer in seconds, attachment included, so a server that stops answering
    // ends in an error.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!settings.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
    }
    const std::string from = "<" + settings.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    std::unique_ptr<curl_slist, CurlDeleter> recipients;
    // curl_slist_append returns the list's head, so the old head is released before the new one is
    // owned; keeping both would free the list twice.
    for (const std::string& to : settings.to)
        recipients.reset(curl_slist_append(recipients.release(), ("<" + to + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::string toList;
    for (const std::string& to : settings.to)
        toList += (toList.empty() ? "" : ", ") + to;
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    // The subject is the message's, not settings.subject, and must hold no line break, as
    // headerText() passes plain ASCII through unchanged.
    for (const std::string& h : {"Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString(),
                                 "From: " + settings.from, "To: " + toList, "Subject: " + headerText(message.subject),
                                 "Message-ID: <" + id + "@" + hostName() + ">"})
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    // The text part is added first so that mail readers show it ahead of the attachment.
    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, message.body.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    // libcurl also takes the path's last component as the attachment's file name.
    if (curl_mime_filedata(file, message.attachment.c_str()) != CURLE_OK)
        throw MailError("cannot attach " + message.attachment);
    curl_mime_type(file, message.attachmentType.c_str());
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // The dialogue is read for the server's reason of a refusal; nothing else of it is printed.
    if (!settings.password.empty()) {
        // The first '\0' is a char, so adding it to a string keeps the zero byte; user "u" and
        // password "p" give four bytes, "AHUAcA==" in base64.
        const std::string plain = '\0' + settings.user + '\0' + settings.password;   // AUTH PLAIN's answer
        dialogue.secrets = {settings.password, QByteArray::fromStdString(settings.password).toBase64().toStdString(),
                            QByteArray::fromStdString(plain).toBase64().toStdString()};
    }
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    // libcurl calls the debug function only when verbose; having one set replaces its own printing
    // to standard error.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        // libcurl's detailed text is preferred to the general one for the code, and the server's
        // own words follow in brackets.
        std::string reason = *error ? error : curl_easy_strerror(rc);
        if (!dialogue.refusal.empty())
            reason += " (" + dialogue.refusal + ")";
        throw MailError(reason);
    }
}

} // namespace est03
