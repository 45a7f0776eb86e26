/*
 * Runs actions behind a barrier that catches what they throw and passes it to the installed hook
 * or, failing that, to a MessageService error box.
 */
#include "platform/ui/Guarded.h"

#include <QString>

#include "platform/ui/MessageService.h"

namespace est03::ui {

namespace {

ExceptionHook& hook()
{
    static ExceptionHook h;
    return h;
}

QString messageOf(std::exception_ptr error)
{
    try {
        // Rethrowing is the way to get at the object behind an exception_ptr; the pointer must not
        // be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

bool isException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void setExceptionHook(ExceptionHook h)
{
    hook() = std::move(h);
}

void reportException(std::exception_ptr error)
{
    try {
        // The hook takes exceptions; any other thrown object is the platform's to show.
        if (hook() && isException(error)) {
            hook()(error);
            return;
        }
    } catch (...) {
        // Falls through to the message box with the hook's own error in place of the first.
        // SilentAbort never gets here from guarded(), whose separate handler comes before the
        // general one.
        error = std::current_exception();   // the hook itself failed: show that plainly
    }
    MessageService::error(QString(), messageOf(error));
}

void guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const SilentAbort&) {
    } catch (...) {
        reportException(std::current_exception());
    }
}

} // namespace est03::ui
