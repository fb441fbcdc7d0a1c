// Test support for the windows: a Prompter that answers from a script and records
// every box, and helpers to find controls by name.
#pragma once

#include "gui/Prompter.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace z9k::gui::test {

struct Shown {
    enum Kind { Question, Error, Warning, Information, ErrorReport, File, QuestionWithSave } kind;
    QString title;
    QString text;
    QString informative; // for QuestionWithSave
    FileRequest request; // for File
};

// Answers questions and file dialogs from queues filled by the test. A box that the
// test did not expect (a question or a file dialog with no answer queued) fails the
// test instead of hanging, and answers No / Cancel.
class ScriptedPrompter : public Prompter {
public:
    std::deque<bool> answers;              // for question()
    std::deque<QString> files;             // for chooseFile(); empty string = Cancel
    std::deque<DiscardAnswer> saveAnswers; // for questionWithSave()
    std::vector<Shown> shown;
    // Runs while a box is "open", e.g. to look at the window behind it.
    std::function<void(const Shown&)> onShow;

    bool question(QWidget*, const QString& title, const QString& text) override {
        record({Shown::Question, title, text, {}, {}});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << title.toStdString() << ": "
                          << text.toStdString();
            return false;
        }
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    DiscardAnswer questionWithSave(QWidget*, const QString& title, const QString& text,
                                   const QString& informative) override {
        record({Shown::QuestionWithSave, title, text, informative, {}});
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "unexpected question with Save: " << title.toStdString() << ": "
                          << text.toStdString();
            return DiscardAnswer::No;
        }
        const DiscardAnswer a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    void error(QWidget*, const QString& title, const QString& text) override {
        record({Shown::Error, title, text, {}, {}});
    }
    void warning(QWidget*, const QString& title, const QString& text) override {
        record({Shown::Warning, title, text, {}, {}});
    }
    void information(QWidget*, const QString& title, const QString& text) override {
        record({Shown::Information, title, text, {}, {}});
    }
    void errorReport(QWidget*, const QString& message) override {
        record({Shown::ErrorReport, kApplicationTitle, message, {}, {}});
    }
    QString chooseFile(QWidget*, const FileRequest& request) override {
        record({Shown::File, request.title, {}, {}, request});
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
            return {};
        }
        QString f = files.front();
        files.pop_front();
        return f;
    }

    // The boxes shown so far, as "kind|title|text" lines, for compact assertions.
    std::vector<std::string> log() const {
        static const char* names[] = {"question", "error", "warning",      "information",
                                      "report",   "file",  "question+save"};
        std::vector<std::string> out;
        for (const Shown& s : shown) {
            std::string line = std::string(names[s.kind]) + "|" + s.title.toStdString() + "|" +
                               s.text.toStdString();
            if (s.kind == Shown::QuestionWithSave) {
                line += "|" + s.informative.toStdString();
            }
            out.push_back(line);
        }
        return out;
    }

private:
    void record(const Shown& s) {
        shown.push_back(s);
        if (onShow) {
            onShow(s);
        }
    }
};

template <class T> T* Find(QWidget* root, const char* name) {
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    if (!w) {
        ADD_FAILURE() << "no control named " << name;
    }
    return w;
}

} // namespace z9k::gui::test
