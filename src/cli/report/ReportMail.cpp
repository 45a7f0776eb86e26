#include "ReportMail.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QByteArray>
#include <QDateTime>
#include <QUrl>
#include <QUuid>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace est03 {

namespace {

std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

void refuseLineBreaks(const std::string& what, const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument(what + " holds a line break");
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The password file's first line; a file others may read holds no secret.
std::string readPassword(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: cannot read " + path);
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: " + path
                                    + " may be read by others; make it readable by its owner only (chmod 600)");
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        throw std::invalid_argument("EST03_SMTP_PASSWORD_FILE: cannot read " + path);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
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
        size_t end = std::min(text.size(), at + 45);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        if (!out.empty())
            out += ' ';
        out += "=?UTF-8?B?" + QByteArray(text.data() + at, static_cast<qsizetype>(end - at)).toBase64().toStdString() + "?=";
        at = end;
    }
    return out;
}

std::string hostName()
{
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 && *name ? name : "localhost";
}

// The server's last refusal (a 4xx or 5xx reply), the reason of a failure.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* refusal)
{
    if (type == CURLINFO_HEADER_IN && size > 0 && (data[0] == '4' || data[0] == '5')) {
        std::string line(data, size);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        *static_cast<std::string*>(refusal) = line;
    }
    return 0;
}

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
    for (std::string address; std::getline(list, address, ',');) {
        refuseLineBreaks("--mail-to", address);
        address = trimmed(address);
        if (address.empty() || address.find('@') == std::string::npos || address.find_first_of("<> \t") != std::string::npos)
            throw std::invalid_argument("--mail-to: \"" + address + "\" is not an e-mail address");
        s.to.push_back(address);
    }
    if (s.to.empty())
        throw std::invalid_argument("--mail-to: no address");
    refuseLineBreaks("--mail-subject", subject);
    refuseLineBreaks("--mail-from", from);
    s.subject = subject;
    s.url = url.empty() ? environment("EST03_SMTP_URL") : url;
    refuseLineBreaks("--smtp", s.url);
    if (s.url.rfind("smtp://", 0) != 0 && s.url.rfind("smtps://", 0) != 0)
        throw std::invalid_argument(s.url.empty() ? "--mail-to needs the SMTP server: --smtp URL or EST03_SMTP_URL"
                                                  : "--smtp: " + s.url + " is not an smtp:// or smtps:// URL");
    s.user = environment("EST03_SMTP_USER");
    if (const std::string file = environment("EST03_SMTP_PASSWORD_FILE"); !file.empty())
        s.password = readPassword(file);
    s.from = !from.empty() ? from : s.user.find('@') != std::string::npos ? s.user : "est03@" + hostName();
    return s;
}

std::string ReportMail::typeOf(const std::string& path)
{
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
    char error[CURL_ERROR_SIZE] = {};
    std::string refusal;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, settings.url.c_str());
    // STARTTLS when the server offers it; a login never crosses the network in
    // clear: with one, a server elsewhere than this machine must offer it.
    const QString host = QUrl(QString::fromStdString(settings.url)).host();
    const bool local = host == QLatin1String("localhost") || host.startsWith(QLatin1String("127."))
        || host == QLatin1String("::1");
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(settings.user.empty() || local ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!settings.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
    }
    const std::string from = "<" + settings.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    std::unique_ptr<curl_slist, CurlDeleter> recipients;
    for (const std::string& to : settings.to)
        recipients.reset(curl_slist_append(recipients.release(), ("<" + to + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::string toList;
    for (const std::string& to : settings.to)
        toList += (toList.empty() ? "" : ", ") + to;
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    for (const std::string& h : {"Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString(),
                                 "From: " + settings.from, "To: " + toList, "Subject: " + headerText(message.subject),
                                 "Message-ID: <" + id + "@" + hostName() + ">"})
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, message.body.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    if (curl_mime_filedata(file, message.attachment.c_str()) != CURLE_OK)
        throw MailError("cannot attach " + message.attachment);
    curl_mime_type(file, message.attachmentType.c_str());
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // The dialogue is read for the server's reason of a refusal; nothing of it is printed.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &refusal);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        std::string reason = *error ? error : curl_easy_strerror(rc);
        if (!refusal.empty())
            reason += " (" + refusal + ")";
        throw MailError(reason);
    }
}

} // namespace est03
