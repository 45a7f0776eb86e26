#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/ui/MessageService.h"

namespace est03::test {

// Records every message box instead of showing it, and answers with a preset button.
class RecordingMessageService : public ui::MessageService {
public:
    struct Box {
        Kind kind;
        QString title;
        QString text;
    };

    Button show(Kind kind, const QString& title, const QString& text, QWidget*) override
    {
        boxes.push_back({kind, title, text});
        return answer;
    }

    static std::shared_ptr<RecordingMessageService> install()
    {
        auto r = std::make_shared<RecordingMessageService>();
        ui::MessageService::setInstance(r);
        return r;
    }

    // The texts of the boxes shown, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const Box& b : boxes)
            out << b.text;
        return out;
    }

    std::vector<Box> boxes;
    Button answer = Button::Ok;
};

} // namespace est03::test
