#include "ui/shell/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "compiler/compile_trace.h"
#include "ladder/ladder_texts.h"
#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "link/device/model_window.h"
#include "link/port/port_texts.h"
#include "motor/model_register_names.h"
#include "shell/application_folder.h"
#include "shell/debug_log.h"
#include "shell/environment.h"
#include "shell/settings_file.h"
#include "ui/debugger/debug_panel.h"
#include "ui/debugger/debugger_binding.h"
#include "ui/widgets/qt_dispatcher.h"
#include "ui/il/il_editor_page.h"
#include "ui/ladder/ladder_page.h"
#include "ui/link/controller_panel.h"
#include "ui/link/link_binding.h"
#include "ui/link/status_panel.h"
#include "ui/monitor/monitor_binding.h"
#include "ui/monitor/verify_binding.h"
#include "ui/motor/direct_control_page.h"
#include "ui/motor/motor_binding.h"
#include "ui/shell/log_window.h"
#include "ui/shell/program_settings_dialog.h"
#include "ui/shell/window_texts.h"
#include "ui/widgets/brand_icons.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

// Fits a 1366 x 768 screen with room for the task bar; a larger screen gives the window most of
// its room.
constexpr int kInitialWidth = 1320;
constexpr int kInitialHeight = 700;
constexpr double kShareOfLargeScreens = 0.85;

// Room for the frame a window manager puts around a window: its title bar and borders.
constexpr int kFrameRoom = 40;

// The log window's first place: its size, shrunk to the free area if need be, at the area's lower
// right, with room for its frame.
QRect LogWindowPlace(QSize size, const QRect& area) {
  const QSize room(area.width() - kFrameRoom, area.height() - kFrameRoom);
  const QSize fitted = size.boundedTo(room);
  const QPoint topLeft(area.right() - kFrameRoom / 2 - fitted.width(),
                       area.bottom() - kFrameRoom / 2 - fitted.height());
  return {topLeft, fitted};
}

QSize InitialSize() {
  const QSize least(kInitialWidth, kInitialHeight);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return least;
  const QSize room = screen->availableSize();
  return (room * kShareOfLargeScreens).expandedTo(least).boundedTo(room);
}

}  // namespace

TFormMain::TFormMain(const std::string& settingsPath, std::unique_ptr<link::TPortScanner> scanner,
                     QWidget* parent)
    : QMainWindow(parent), recent_(shell::RecentFilesStorePath(shell::ProcessEnvironment())) {
  // Start-up: the shared data with its defaults, the title and icon, the window and its pages,
  // the model list, the settings file, whose values the timers and the link take, then the
  // link with the port list and its background scan; the first model is selected.
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(ToQt(shell::WindowTitle(datas_)));
  setWindowIcon(BrandIcon(datas_.BrandIconName));
  for (const char* feature : texts::kAboutFeatures) aboutFeatures_ << QString::fromLatin1(feature);
  BuildWindow();
  FillModelList();
  settingsPath_ = QFileInfo(ToQt(settingsPath)).absoluteFilePath().toStdString();
  ReadSettings(settingsPath);
  BuildTimers();
  BindLink(scanner ? std::move(scanner) : std::make_unique<link::TDevPortScanner>());
  BindDebugger();
  recent_.Load();
  BuildMenus();
  BindDocuments();
  BindLive();
  resize(InitialSize());
}

// The link's threads end before the widgets they report to go; what reads through the link (the
// verify, the debugger) goes before it.
TFormMain::~TFormMain() {
  StopLinkReaders();
  verify_.reset();
  debugger_.reset();
  motor_->BindSession(nullptr);
  link_.reset();
}

void TFormMain::BindLink(std::unique_ptr<link::TPortScanner> scanner) {
  LinkBinding::Parts parts;
  parts.controller = controller_;
  parts.status = status_;
  parts.ilEditor = ilEditor_;
  parts.pages = pages_;
  parts.stateTimer = TimerGetState_;
  parts.resetTimer = TimerStateReset_;
  parts.dialogParent = this;
  parts.applyModel = [this] { ApplyModelToWindow(); };
  // A program read back from the controller is drawn on the ladder page as well, when it can be
  // without losing the diagram's unsaved edits.
  parts.programRead = [this](const std::vector<std::string>& lines) {
    ladder_->DrawReadProgram(lines);
  };
  parts.stateShown = [this](const link::TStateChanges& changed,
                            const link::TControllerState& state) {
    motor_->ShowState(changed, state);
  };
  parts.answerTaken = [this](const link::TAcceptedAnswer& answer) { motor_->TakeAnswer(answer); };
  // The simulator keeps its program memory in the per-user data folder between runs.
  if (const std::string folder = shell::UserDataFolder(shell::ProcessEnvironment());
      !folder.empty()) {
    parts.simulatorMemory = folder + "/simulator-memory.txt";
  }
  link_ = std::make_unique<LinkBinding>(datas_, std::move(parts), std::move(scanner));
  motor_->BindSession(&link_->Session());
}

void TFormMain::BindLive() {
  verify_ =
      std::make_unique<VerifyBinding>(*link_, datas_, VerifyBinding::Parts{ilEditor_, ladder_});
  monitorDispatcher_ = std::make_unique<TQtDispatcher>();
  monitorSource_ = std::make_unique<monitor::TDebuggerMonitorSource>(
      link_->Session(), debugger_->Debug(), *monitorDispatcher_,
      debugger::TOperandReader::TTimings{});
  UseMonitorSource(*monitorSource_);
}

// The monitor reads through the debugger and the session: it stops before either goes.
void TFormMain::StopLinkReaders() {
  monitor_.reset();
  monitorSource_.reset();
}

MonitorBinding* TFormMain::UseMonitorSource(monitor::TMonitorSource& source) {
  monitor_.reset();  // its button and overlay go with it
  monitor_ = std::make_unique<MonitorBinding>(*link_, datas_, *ladder_, source);
  return monitor_.get();
}

void TFormMain::BindDebugger() {
  DebuggerBinding::Parts parts;
  parts.ilEditor = ilEditor_;
  parts.toolBar = new DebugToolBar;
  parts.info = new DebugInfoPanel;
  parts.lblDebugging = status_->controls().lblDebugging;
  ilEditor_->AddDebugPanels(parts.toolBar, parts.info);
  debugger_ = std::make_unique<DebuggerBinding>(*link_, parts);
}

void TFormMain::AttachLogWindow(TFormLogs* logs) {
  logs_ = logs;
  link_->AttachLogWindow(logs);
}

void TFormMain::BuildWindow() {
  controller_ = new ControllerPanel;
  auto* leftScroll = new QScrollArea;
  leftScroll->setObjectName(QStringLiteral("scrollController"));
  leftScroll->setWidget(controller_);
  leftScroll->setWidgetResizable(true);
  leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for the vertical scroll bar too: the error details may make the panel taller than a
  // small screen, and the scroll bar must then not cover the panel's right edge.
  leftScroll->setMinimumWidth(controller_->sizeHint().width() + 8 +
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent));

  BuildPages();
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QStringLiteral("splitterMain"));
  splitter->addWidget(leftScroll);
  splitter->addWidget(pages_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);

  status_ = new StatusPanel;
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addWidget(splitter, 1);
  layout->addWidget(status_);
  setCentralWidget(central);

  connect(status_->controls().btnShowLogList, &QPushButton::clicked, this, &TFormMain::ShowLogList);
  connect(controller_->controls().btnProgSettings, &QToolButton::clicked, this,
          &TFormMain::OpenProgramSettings);
  connect(controller_->controls().btnCommParameters, &QPushButton::clicked, this,
          &TFormMain::OpenCommParameters);
  ConnectHiddenServiceControls();
}

void TFormMain::ConnectHiddenServiceControls() {
  const ControllerPanel::Controls& c = controller_->controls();
  for (std::size_t k = 0; k < ControllerPanel::kPollIntervals.size(); ++k) {
    const int interval = ControllerPanel::kPollIntervals[k];
    connect(c.btnPollInterval[k], &QPushButton::clicked, this,
            [this, interval] { SetStatusTimerInterval(interval); });
  }
  // Only the code is kept: the workbench carries its interface texts in English alone, so there
  // is nothing to reload for another language.
  connect(c.cbxLanguage, &QComboBox::activated, this, [this](int index) {
    datas_.Language = controller_->controls().cbxLanguage->itemData(index).toString().toStdString();
  });
}

void TFormMain::BuildPages() {
  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("PageControl"));
  ilEditor_ = new IlEditorPage;
  registerNames_ = std::make_unique<motor::ModelRegisterNames>();
  ladder_ = new LadderPage(datas_, *registerNames_);
  ladder_->SetIlProgramSource([this] { return ilEditor_->ProgramLines(); });
  ladder_->SetCompiledHandler([this](const std::vector<std::string>& lines) {
    // The compiled program replaces the list: its unsaved edits are saved or let go first, and
    // the list is then a new document, not the file it came from.
    pages_->setCurrentWidget(ilEditor_);
    if (!ilEditor_->ConfirmDiscard()) return;
    ilEditor_->ClearProgram();
    ilEditor_->SetProgramLines(lines);
  });
  // The motor-control commands join the ladder page's tool bar; the direct-control page is a
  // page of the window.
  motor_ = std::make_unique<MotorBinding>(*ladder_);
  TabSheetKLEM_Modbus_DirectControl_ = motor_->DirectPage();
  TabSheetTRAXDirectControl_ = new QWidget;
  TabSheetTRAXDirectControl_->setObjectName(QStringLiteral("TabSheetTRAXDirectControl"));

  pages_->addTab(ladder_, QString::fromLatin1(texts::kLadderPage));
  pages_->addTab(ilEditor_, QString::fromLatin1(texts::kIlPage));
  // The direct-control pages stay hidden until a selected model names one of them.
  const int direct = pages_->addTab(TabSheetKLEM_Modbus_DirectControl_, QString());
  const int trax = pages_->addTab(TabSheetTRAXDirectControl_, QString());
  pages_->setTabVisible(direct, false);
  pages_->setTabVisible(trax, false);
  pages_->setCurrentWidget(ilEditor_);
}

void TFormMain::BuildMenus() {
  const IlEditorPage::Actions& il = ilEditor_->PageActions();
  QMenu* file = menuBar()->addMenu(QString::fromLatin1(texts::kMenuFile));
  AddFileCommand(file, "actFileOpen", il.open, [this] { ladder_->ReadWithDialog(); });
  recentMenu_ = file->addMenu(QString::fromLatin1(texts::kMenuOpenRecent));
  recentMenu_->setObjectName(QStringLiteral("menuOpenRecent"));
  FillRecentMenu();
  AddFileCommand(file, "actFileSave", il.save, [this] { ladder_->Save(); });
  AddFileCommand(file, "actFileSaveAs", il.saveAs, [this] { ladder_->SaveAs(); });
  file->addSeparator();
  AddFileCommand(file, "actFilePrint", il.print, [this] { ladder_->PrintWithDialog(); });
  AddFileCommand(file, "actFilePrintPdf", il.printPdf, [this] { ladder_->PrintToPdfWithDialog(); });
  file->addSeparator();
  file->addAction(QString::fromLatin1(texts::kMenuQuit), QKeySequence(Qt::CTRL | Qt::Key_Q), this,
                  &QWidget::close);

  BuildEditMenu();

  QMenu* program = menuBar()->addMenu(QString::fromLatin1(texts::kMenuProgram));
  program->addAction(il.cleanUp);
  program->addAction(il.enumerate);
  program->addSeparator();
  program->addAction(il.clear);

  QMenu* controller = menuBar()->addMenu(QString::fromLatin1(texts::kMenuController));
  controller->addAction(link_->ConnectAction());
  controller->addSeparator();
  controller->addAction(il.upload);
  controller->addAction(il.read);
  controller->addSeparator();
  QAction* commParameters = controller->addAction(QString::fromLatin1(texts::kMenuCommParameters),
                                                  this, &TFormMain::OpenCommParameters);
  commParameters->setObjectName(QStringLiteral("actCommParameters"));

  QMenu* view = menuBar()->addMenu(QString::fromLatin1(texts::kMenuView));
  view->addAction(QString::fromLatin1(texts::kMenuShowLogList), this, &TFormMain::ShowLogList);
  view->addSeparator();
  // Ctrl+Tab as in a browser; Qt's tab widget takes it only while the tab bar has the focus.
  view->addAction(QString::fromLatin1(texts::kMenuNextPage), QKeySequence(Qt::CTRL | Qt::Key_Tab),
                  this, [this] { SwitchPage(1); })
      ->setObjectName(QStringLiteral("actNextPage"));
  view->addAction(QString::fromLatin1(texts::kMenuPreviousPage),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this,
                  [this] { SwitchPage(-1); })
      ->setObjectName(QStringLiteral("actPreviousPage"));

  QMenu* tools = menuBar()->addMenu(QString::fromLatin1(texts::kMenuTools));
  tools->addAction(QString::fromLatin1(texts::kMenuProgramSettings), this,
                   &TFormMain::OpenProgramSettings);

  QMenu* help = menuBar()->addMenu(QString::fromLatin1(texts::kMenuHelp));
  help->addAction(QString::fromLatin1(texts::kMenuAbout), this, &TFormMain::ShowAbout);
}

// Undo and redo of the page in front: the ladder page's named edit steps, or the IL editor's own.
// A text field that has the focus (the IL program, an operand field) takes the keys first.
void TFormMain::BuildEditMenu() {
  QMenu* edit = menuBar()->addMenu(QString::fromLatin1(texts::kMenuEdit));
  edit->setObjectName(QStringLiteral("menuEdit"));
  const auto add = [this, edit](const char* name, bool redo) {
    QAction* action = edit->addAction(QString(), this, [this, redo] { UndoOrRedo(redo); });
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  QAction* undo = add("actEditUndo", false);
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = add("actEditRedo", true);
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // Greyed only while the menu is open: the keys must reach the actions whatever they last showed.
  connect(edit, &QMenu::aboutToShow, this, [this, undo, redo] { UpdateEditMenu(undo, redo); });
  connect(edit, &QMenu::aboutToHide, this, [undo, redo] {
    undo->setEnabled(true);
    redo->setEnabled(true);
  });
  UpdateEditMenu(undo, redo);
  undo->setEnabled(true);
  redo->setEnabled(true);
}

// The ladder page's step, or the IL program's own.
void TFormMain::UndoOrRedo(bool redo) {
  if (LadderInFront()) {
    redo ? ladder_->Redo() : ladder_->Undo();
  } else if (redo) {
    ilEditor_->ProgramColumn()->redo();
  } else {
    ilEditor_->ProgramColumn()->undo();
  }
}

void TFormMain::UpdateEditMenu(QAction* undo, QAction* redo) {
  if (LadderInFront()) {
    ladder::EditJournal& journal = ladder_->Journal();
    undo->setText(ToQt(journal.UndoMenuText()));
    redo->setText(ToQt(journal.RedoMenuText()));
    undo->setEnabled(journal.CanUndo());
    redo->setEnabled(journal.CanRedo());
    return;
  }
  const QTextDocument* program = ilEditor_->ProgramColumn()->document();
  undo->setText(ToQt(ladder::texts::kUndoPrefix).trimmed());
  redo->setText(ToQt(ladder::texts::kRedoPrefix).trimmed());
  undo->setEnabled(program->isUndoAvailable());
  redo->setEnabled(program->isRedoAvailable());
}

void TFormMain::SwitchPage(int step) {
  // While a program is read into the list the pages stay as they are.
  if (!pages_->tabBar()->isEnabled()) return;
  const int count = pages_->count();
  for (int index = pages_->currentIndex(), tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (pages_->isTabVisible(index) && pages_->isTabEnabled(index)) {
      pages_->setCurrentIndex(index);
      return;
    }
  }
}

// ---- Documents and files

// A page with a document: its Document, ConfirmDiscard and the signals of its file.
template <typename Page>
void TFormMain::BindDocumentPage(Page* page) {
  AddDocumentPage({page, [page]() -> const shell::TDocumentState& { return page->Document(); },
                   [page] { return page->ConfirmDiscard(); }});
  connect(page, &Page::DocumentChanged, this, &TFormMain::UpdateTitle);
  connect(page, &Page::FileOpened, this, &TFormMain::RememberFile);
  connect(page, &Page::FileSaved, this, &TFormMain::RememberFile);
}

// In page order, the order quitting asks in: the ladder diagram, then the IL list.
void TFormMain::BindDocuments() {
  BindDocumentPage(ladder_);
  BindDocumentPage(ilEditor_);
  connect(pages_, &QTabWidget::currentChanged, this, &TFormMain::UpdateTitle);
}

void TFormMain::AddDocumentPage(DocumentPage page) {
  documents_.push_back(std::move(page));
  UpdateTitle();
}

bool TFormMain::ConfirmDiscardAll() {
  for (const DocumentPage& page : documents_) {
    if (!page.document().Modified()) continue;
    // The page whose edits are asked about comes to the front.
    pages_->setCurrentWidget(page.page);
    if (!page.confirmDiscard()) return false;
  }
  return true;
}

const shell::TDocumentState& TFormMain::TitleDocument() const {
  for (const DocumentPage& page : documents_) {
    if (page.page == pages_->currentWidget()) return page.document();
  }
  return ilEditor_->Document();
}

void TFormMain::UpdateTitle() {
  setWindowTitle(ToQt(shell::DocumentWindowTitle(shell::WindowTitle(datas_), TitleDocument())));
}

void TFormMain::RememberFile(const QString& path) {
  recent_.Add(ToStd(QFileInfo(path).absoluteFilePath()));
  FillRecentMenu();
}

void TFormMain::FillRecentMenu() {
  recentMenu_->clear();
  for (const std::string& path : recent_.Paths()) {
    const QString file = ToQt(path);
    QAction* entry = recentMenu_->addAction(QFileInfo(file).fileName() + QStringLiteral("  (") +
                                            QFileInfo(file).absolutePath() + QLatin1Char(')'));
    entry->setData(file);
    connect(entry, &QAction::triggered, this, [this, file] { OpenRecentFile(file); });
  }
  recentMenu_->addSeparator();
  QAction* clear =
      recentMenu_->addAction(QString::fromLatin1(texts::kMenuClearRecent), this, [this] {
        recent_.Clear();
        FillRecentMenu();
      });
  clear->setEnabled(!recent_.Paths().empty());
  recentMenu_->setEnabled(!recent_.Paths().empty());
}

void TFormMain::OpenRecentFile(const QString& path) {
  if (OpenProgramFile(path) || QFileInfo::exists(path)) return;
  recent_.Remove(ToStd(path));
  FillRecentMenu();
}

bool TFormMain::LadderInFront() const { return pages_->currentWidget() == ladder_; }

void TFormMain::AddFileCommand(QMenu* file, const char* name, QAction* ilCommand,
                               std::function<void()> ladderCommand) {
  QAction* action = file->addAction(ilCommand->text());
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(ilCommand->shortcut());
  connect(action, &QAction::triggered, this, [this, ilCommand, ladderCommand] {
    // While a program is read into the list no file command is open.
    if (!pages_->tabBar()->isEnabled()) return;
    if (LadderInFront()) {
      ladderCommand();
    } else {
      ilCommand->trigger();
    }
  });
}

void TFormMain::UseApplicationFolder(const std::string& folder) {
  debugLog_ = std::make_unique<shell::DebugLog>(datas_, folder);
  compileTrace_ = std::make_unique<compiler::DebugLogTrace>(*debugLog_, datas_);
  ladder_->SetCompileTrace(compileTrace_.get());
}

bool TFormMain::OpenProgramFile(const QString& path) {
  if (path.endsWith(QStringLiteral(".ld"), Qt::CaseInsensitive)) {
    pages_->setCurrentWidget(ladder_);
    return ladder_->LoadLadderFile(path);
  }
  pages_->setCurrentWidget(ilEditor_);
  return ilEditor_->LoadProgramFile(path);
}

void TFormMain::ReadSettings(const std::string& settingsPath) {
  const shell::SettingsReadResult result = shell::ReadSettingsFile(settingsPath, datas_);
  // A missing file is the normal case and passes silently; a file that is there but cannot be
  // used is worth a line on the console, since its settings are then ignored.
  if (result.Status == shell::SettingsFileStatus::Unreadable) {
    std::fprintf(stderr, "%s\n", result.Message.c_str());
  }
}

void TFormMain::FillModelList() {
  QComboBox* models = controller_->controls().cbxDeviceModel;
  for (const link::TDeviceDescription& model : link::ModelList()) {
    models->addItem(ToQt(model.ListCaption));
  }
  controller_->controls().cbxComPort->setPlaceholderText(ToQt(link::texts::kNoPortCaption));
}

void TFormMain::ApplyModelToWindow() {
  const link::TModelWindowView view = link::ModelWindowView(link::CurrentDescription());
  QWidget* page = pages_->findChild<QWidget*>(ToQt(view.DirectControlPage));
  if (page == nullptr) return;
  for (QWidget* direct : {TabSheetKLEM_Modbus_DirectControl_, TabSheetTRAXDirectControl_}) {
    pages_->setTabVisible(pages_->indexOf(direct), false);
  }
  const int index = pages_->indexOf(page);
  pages_->setTabText(index, ToQt(view.DirectControlCaption));
  pages_->setTabVisible(index, true);
  status_->controls().supplyVoltage->setVisible(view.SupplyVoltageShown);
  status_->controls().internalVoltage->setVisible(view.InternalVoltageShown);
  motor_->ApplyModel(link::CurrentDescription());
  if (debugger_) debugger_->ApplyModel();
}

void TFormMain::BuildTimers() {
  TimerGetState_ = new QTimer(this);
  TimerGetState_->setObjectName(QStringLiteral("TimerGetState"));
  SetStatusTimerInterval(datas_.StatusTimerInterval);
  TimerStateReset_ = new QTimer(this);
  TimerStateReset_->setObjectName(QStringLiteral("TimerStateReset"));
  TimerStateReset_->setInterval(shell::TCommonDatas::StateResetInterval);
  // Both timers poll the controller: the link starts and stops them.
}

void TFormMain::SetStatusTimerInterval(int interval) {
  const int bounded = shell::BoundedStatusTimerInterval(interval);
  TimerGetState_->setInterval(bounded);
  if (link_) link_->SetPollInterval(bounded);
}

void TFormMain::OpenCommParameters() { link_->OpenCommParameters(); }

void TFormMain::ShowLogList() {
  if (logs_ == nullptr) return;
  if (!logsPlaced_) {
    // The first time, inside the screen the main window is on, at its lower right; afterwards
    // wherever the user put it.
    logsPlaced_ = true;
    const QScreen* at = screen();
    if (at != nullptr) logs_->setGeometry(LogWindowPlace(logs_->size(), at->availableGeometry()));
  }
  logs_->show();
  logs_->raise();
  logs_->activateWindow();
}

void TFormMain::OpenProgramSettings() {
  TFormProgramSettings dialog(
      datas_, TimerGetState_->interval(), settingsPath_,
      [this](int interval) { SetStatusTimerInterval(interval); }, this);
  dialog.exec();
}

QString TFormMain::AboutText() const {
  QString text = ToQt(shell::WindowTitle(datas_)) + QStringLiteral("\n\n") +
                 QString::fromLatin1(texts::kAboutText);
  for (const QString& feature : aboutFeatures_) text += QStringLiteral("\n  - ") + feature;
  return text;
}

void TFormMain::ShowAbout() {
  QMessageBox::about(this, QString::fromLatin1(texts::kAboutTitle), AboutText());
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (!applicationClosing_ && !ConfirmDiscardAll()) {
    event->ignore();
    return;
  }
  // Shut-down: nothing new may start, the timers stop, and the log window goes with the main
  // window so that the application ends.
  applicationClosing_ = true;
  TimerGetState_->stop();
  TimerStateReset_->stop();
  StopLinkReaders();
  debugger_->Shutdown();
  motor_->BindSession(nullptr);
  link_->Shutdown();
  if (logs_ != nullptr) logs_->hide();
  event->accept();
}

}  // namespace quarn::ui
