#pragma once

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QTextBrowser;
class QWidget;
class MainView;
class Platform;

// The menu "&?", always the last of the main window's menu bar: a short guide in its own window
// (F1), made on first use, and a box about the program, its version and its licences.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    HelpMenu(MainView& view, Platform& platform);
    ~HelpMenu() override;

    void mnuHelpGuide_Click();
    void mnuHelpAbout_Click();

    // The guide's window, or nullptr before its first use.
    QWidget* guideWindow() const { return guide_.get(); }
    QTextBrowser* guideText = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpGuide = nullptr;
    QAction* mnuHelpAbout = nullptr;

protected:
    // Menus added later are put before this one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepLast();

    MainView& view_;
    Platform& platform_;
    std::unique_ptr<QWidget> guide_;
    bool moving_ = false;
};
