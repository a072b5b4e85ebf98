/*
 * Sends one mail message over SMTP with libcurl's easy interface. send first checks what needs no
 * server: the URL, the recipients and the attachment. It then builds the recipient and header
 * lists and a MIME body (quoted-printable text plus an optional base64 attachment), sets timeouts,
 * TLS and login, and runs a single transfer. Progress texts reach the status callback through
 * curl's trace, and a set cancel flag stops the transfer through the progress callback. A failure
 * throws ChvError with a user text chosen from the curl code and curl's own detail.
 */
#include "CurlMailTransport.h"

#include "app/ChvError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcMail, "chv.mail")

constexpr quint16 kImplicitTlsPort = 465;

void initializeCurlOnce() {
    // curl's global set-up is not thread-safe; run it once before any send, from the first constructor.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(result);
}

// The state shared by both curl callbacks through their user pointer; either pointer may be null,
// and report does nothing when there is no callback or it is empty.
struct SendContext {
    const MailTransport::StatusCallback* status = nullptr;
    const std::atomic_bool* cancel = nullptr;

    void report(const char* text) const {
        if (status && *status)
            (*status)(QString::fromLatin1(text));
    }
};

// Turns curl's trace into progress texts. Only our own fixed texts leave this function: the trace holds the
// login exchange, which must not reach the screen or a log.
int onTrace(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    const auto* context = static_cast<const SendContext*>(user);
    // Only the first 16 bytes are compared, upper-cased, which is enough for the longest prefix
    // tested ("SSL CONNECTION" has 14) and ignores the case curl or the server used.
    const QByteArray text = QByteArray(data, static_cast<qsizetype>(std::min<size_t>(size, 16))).toUpper();
    // CURLINFO_TEXT lines are curl's own notes; CURLINFO_HEADER_OUT lines are the SMTP commands
    // sent to the server.
    if (type == CURLINFO_TEXT) {
        if (text.startsWith("CONNECTED TO "))
            context->report("Connected.");
        else if (text.startsWith("SSL CONNECTION"))
            context->report("Encrypted connection established.");
    } else if (type == CURLINFO_HEADER_OUT) {
        if (text.startsWith("STARTTLS"))
            context->report("Starting an encrypted connection.");
        else if (text.startsWith("AUTH "))
            context->report("Logging in.");
        else if (text.startsWith("MAIL FROM:"))
            context->report("Sending the message.");
        else if (text.startsWith("QUIT"))
            context->report("Disconnecting.");
    }
    return 0;
}

// Returning nonzero makes curl abort with CURLE_ABORTED_BY_CALLBACK, which messageForFailure turns
// into "Sending was cancelled."; a null cancel pointer never aborts.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* context = static_cast<const SendContext*>(user);
    return context->cancel && context->cancel->load() ? 1 : 0;
}

// One deleter for three kinds of curl resource, chosen by overload on the pointer type.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// curl_slist_append returns the list's head, or null on failure with the old list left intact, so
// on failure the unique_ptr still owns and frees it.
void append(std::unique_ptr<curl_slist, CurlDeleter>& list, const QString& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.toUtf8().constData());
    if (!grown)
        throw ChvError(QStringLiteral("Not enough memory to send the message."));
    (void)list.release();
    list.reset(grown);
}

// authentication matters only for CURLE_USE_SSL_FAILED: with it, TLS is required (see the
// CURLOPT_USE_SSL setting in send), so that code means the password was withheld.
QString messageForFailure(CURLcode code, bool authentication) {
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return authentication ? QStringLiteral("The SMTP server offers no encrypted connection (STARTTLS), so the "
                                               "password was not sent. Switch off authentication or use a server "
                                               "that supports STARTTLS.")
                              : QStringLiteral("Could not start an encrypted connection with the SMTP server.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Could not find the SMTP server.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Could not connect to the SMTP server.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The SMTP server did not answer in time.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The SMTP server refused the login name or password.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Could not set up a trusted encrypted connection with the SMTP server.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Sending was cancelled.");
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("The connection to the SMTP server was lost.");
    case CURLE_READ_ERROR:
        return QStringLiteral("The attachment could not be read.");
    // Every other code gets this general text; curl's own detail travels separately in the
    // ChvError.
    default:
        return QStringLiteral("The SMTP server did not accept the message.");
    }
}

} // namespace

CurlMailTransport::CurlMailTransport()
    : CurlMailTransport(Options()) {}

CurlMailTransport::CurlMailTransport(Options options)
    : m_options(std::move(options)) {
    initializeCurlOnce();
}

QString CurlMailTransport::serverUrl(const MailServer& server) {
    const QString host = server.host.trimmed();
    QUrl url;
    url.setScheme(server.port == kImplicitTlsPort ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(host, QUrl::StrictMode);
    // Strict mode refuses a malformed host, which leaves the URL invalid or its host empty; all
    // three cases throw with the trimmed host.
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw ChvError(QStringLiteral("Invalid SMTP host:"), host);
    if (server.port != 0)
        url.setPort(server.port);
    return url.toString(QUrl::FullyEncoded);
}

void CurlMailTransport::send(const MailServer& server, const MailMessage& message, const StatusCallback& status,
                             const std::atomic_bool* cancel) {
    initializeCurlOnce();

    // Everything that can be checked without the server is checked first, so a bad field never opens a
    // connection or leaves half a message on the server.
    const QString url = serverUrl(server);
    const MailAddress sender = message.sender();
    const QList<MailAddress> recipients = message.recipients();
    if (recipients.isEmpty())
        throw ChvError(QStringLiteral("No recipient e-mail address entered."));
    if (!message.attachment.isEmpty()) {
        const QFileInfo file(message.attachment);
        if (!file.isFile() || !file.isReadable())
            throw ChvError(QStringLiteral("The attachment could not be read."), message.attachment);
    }
    const QStringList headerLines =
        message.headerLines(QDateTime::currentDateTime(), MailMessage::newMessageId(sender.domain()));

    // Everything curl refers to outlives the handle: it is declared first and so destroyed last.
    SendContext context{&status, cancel};
    // curl writes its detailed failure text here; zero-filled so an empty first byte means curl
    // left none.
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, CurlDeleter> envelope;
    for (const MailAddress& recipient : recipients)
        append(envelope, QLatin1Char('<') + recipient.address() + QLatin1Char('>'));
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    for (const QString& line : headerLines)
        append(headers, line);
    std::unique_ptr<curl_mime, CurlDeleter> mime;

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw ChvError(QStringLiteral("Could not start the mail transfer."));
    CURL* handle = curl.get();

    // The MIME tree needs the handle, so it can only be built after curl_easy_init succeeded.
    mime.reset(curl_mime_init(handle));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = message.bodyBytes();
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the lines as they are, trailing blanks included, whatever the servers on the way do.
    curl_mime_encoder(text, "quoted-printable");
    if (!message.attachment.isEmpty()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        // curl reads the file during the transfer, so a read failure then surfaces as
        // CURLE_READ_ERROR.
        curl_mime_filedata(file, QFile::encodeName(message.attachment).constData());
        curl_mime_filename(file, QFileInfo(message.attachment).fileName().toUtf8().constData());
        // The type comes from the file name's extension only, not the file's content.
        const QString type = QMimeDatabase().mimeTypeForFile(message.attachment, QMimeDatabase::MatchExtension).name();
        curl_mime_type(file, type.toUtf8().constData());
        curl_mime_encoder(file, "base64");
    }

    curl_easy_setopt(handle, CURLOPT_URL, url.toUtf8().constData());
    // Limits curl to SMTP, so the URL cannot make it speak another protocol.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals, which matters when send runs off the main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_options.connectTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.responseTimeoutSeconds));
    // A transfer that stalls (say, a large attachment on a dead link) ends as well.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A rate below 1 byte per second for three response timeouts aborts; for example, a 30-second
    // response timeout allows 90 seconds of stall.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(3 * m_options.responseTimeoutSeconds));
    // Closes the connection (QUIT) before perform returns: the send is only over when it is disconnected.
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // With authentication TLS is required, so the password is never sent in clear; without it TLS
    // is tried and plain SMTP is accepted.
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     server.authentication ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_TRY));
    // An empty caFile leaves curl's default certificate store in use.
    if (!m_options.caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, QFile::encodeName(m_options.caFile).constData());
    if (server.authentication) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, server.loginId.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, server.password.toUtf8().constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM,
                     (QLatin1Char('<') + sender.address() + QLatin1Char('>')).toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, envelope.get());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
    // Verbose mode is what makes curl call onTrace; with a debug function set, the trace goes only
    // there.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &onTrace);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &context);
    // Progress reporting must be on for onProgress to be called, otherwise cancel is never
    // checked.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &context);

    // status can be an empty function, so it is tested before each call.
    if (status)
        status(QStringLiteral("Connecting to %1.").arg(server.host.trimmed()));
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        // curl's specific text is preferred; the generic text for the code is used when curl wrote
        // none.
        const QString detail =
            errorText[0] ? QString::fromUtf8(errorText).trimmed() : QString::fromUtf8(curl_easy_strerror(result));
        // Only the URL and curl's detail are logged, never the login name or password.
        qCInfo(lcMail) << "sending to" << url << "failed:" << detail;
        throw ChvError(messageForFailure(result, server.authentication), detail);
    }
    if (status)
        status(QStringLiteral("Message sent."));
}
