#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/ui/MessageService.h"

namespace est03::test {

// Records every message box instead of showing it. A question gets the preset
// answer (Yes or No); a box that only tells is answered with its OK.
class RecordingMessageService : public ui::MessageService {
public:
    Button present(const Box& box, QWidget*) override
    {
        boxes.push_back(box);
        return box.question ? answer : Button::Ok;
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
    Button answer = Button::No;
};

// A fixture whose message boxes are recorded from its SetUp to its TearDown.
template <typename Fixture>
class WithRecordedMessages : public Fixture {
protected:
    using Fixture::Fixture;

    void SetUp() override
    {
        Fixture::SetUp();
        messages = RecordingMessageService::install();
    }

    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        Fixture::TearDown();
    }

    std::shared_ptr<RecordingMessageService> messages;
};

} // namespace est03::test
