/*
 * Builds the main window's frame: the three tables and two data sources it owns, the toolbar with
 * the database list, the page control with its three sheets, the status bar, the menu, the pages
 * and the cursors. Construction then calls each wire function so the features connect to controls
 * that already exist and are named; the focus hook and the hiding of pending features come last.
 * The destructor removes the event filters and the application focus connection before QWidget
 * destroys the controls. The short accessors read state back from the database list, the status
 * panels and the TempDir label.
 */
#include "FDFin.h"

#include "DBControls.h"
#include "DatabaseList.h"
#include "FileNames.h"
#include "PageControl.h"
#include "PendingFeatures.h"
#include "ProgramIcons.h"
#include "ScreenFit.h"
#include "ToolbarIcons.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav
{

namespace
{
// Large enough for the Database page's two columns without squeezing the field rows.
const QSize kDefaultClientSize(1010, 720);

// A flat 20 pixel icon button whose object name lets features find it with findChild.
QToolButton *speedButton(QWidget *parent, const char *name, ToolIcon icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(toolIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

// Tables and data sources are children of the window, so they are deleted with it.
TFDFin::TFDFin(QWidget *parent)
    : QMainWindow(parent), m_table1(new store::Table(this)), m_table2(new store::Table(this)),
      m_table3(new store::Table(this)), m_dataSource1(new store::DataSource(this)),
      m_dataSource2(new store::DataSource(this))
{
    setObjectName(QStringLiteral("FDFin"));
    setWindowTitle(QStringLiteral("Tavrionex 4"));
    setWindowIcon(programIcon());
    m_table1->setObjectName(QStringLiteral("Table1"));
    m_table2->setObjectName(QStringLiteral("Table2"));
    m_table3->setObjectName(QStringLiteral("Table3"));
    m_dataSource1->setObjectName(QStringLiteral("DataSource1"));
    m_dataSource2->setObjectName(QStringLiteral("DataSource2"));
    // DataSource1 shows the records table and DataSource2 the labels table; the catalogue table
    // only gets its file name here.
    m_dataSource1->setDataSet(m_table1);
    m_dataSource2->setDataSet(m_table2);
    m_table3->setTableName(store::files::kCatalogue);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    auto *column = new QVBoxLayout(m_client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());

    m_pageControl = new PageControl(m_client);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setDocumentMode(false);
    // Object names and captions of the three sheets; their order fixes the tab indexes used below
    // (0 Database, 1 Report, 2 Chart).
    const struct {
        const char *name;
        const char *caption;
    } pages[] = {{"Database", "Database"}, {"Report", "Report"}, {"Chart", "Chart"}};
    for (const auto &p : pages) {
        auto *sheet = new QWidget(m_pageControl);
        sheet->setObjectName(QString::fromLatin1(p.name));
        m_pageControl->addTab(sheet, QString::fromLatin1(p.caption));
    }
    auto *pageBox = new QVBoxLayout;
    pageBox->setContentsMargins(4, 4, 4, 4);
    pageBox->addWidget(m_pageControl);
    column->addLayout(pageBox, 1);
    column->addStretch(0); // keeps the toolbar at the top while the pages are hidden

    buildStatusBar();
    buildMenu();
    // Only the Database and Report sheets are filled here; the Chart sheet stays an empty widget
    // at this point.
    buildDatabasePage(m_pageControl->widget(0));
    buildReportPage(m_pageControl->widget(1));
    m_popupIDN = buildFieldPopup();
    loadCursors();

    // The wire functions follow all building steps because they reach controls by object name.
    connect(m_table1, &store::Dataset::afterOpen, this, &TFDFin::Table1AfterOpen);
    wireQuickSearch();
    wireRecordCommands();
    wireFieldLayout();
    wireDatabaseSet();
    wireRecordPrinting();
    wireComments();
    wireDatabaseInfo();
    wireLock();
    wireConfigurations();
    wireImages();
    wireAttachments();
    wireReport();
    wirePageSwitching();
    wireChart();
    wireExchange();
    // The record boxes, the picture, the comments and the search box make their field the
    // current one when they receive the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // recordPositionOf gives -1 for anything that is not a record edit box.
        if (now && (recordPositionOf(now) >= 0 || now == m_editImage ||
                    now == m_memoComments || now == m_filterCriteria))
            EditIDEnter(now);
    });
    // Runs after all wiring so it sees every control and action in place.
    disablePendingFeatures(this);
    // The default size is adjusted by fitOnScreen before it is applied.
    resize(fitOnScreen(this, kDefaultClientSize));
}

TFDFin::~TFDFin()
{
    // QWidget's destructor hides the window and deletes its controls after this window's
    // own parts are gone; the events that brings (a caption box losing the focus) must no
    // longer reach this window's handlers.
    for (const QPointer<QObject> &filter : std::as_const(m_eventFilters))
        delete filter.data();
    disconnect(qApp, nullptr, this, nullptr); // focusChanged
}

// The panel is returned for the caller to place at the top of the client column.
QWidget *TFDFin::buildToolbar()
{
    auto *panel = new QFrame(m_client);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    // The toolbar keeps the colour of button faces when the client area turns grey.
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    panel->setPalette(colours);
    panel->setAutoFillBackground(true);
    // Fixed height so the toolbar does not stretch when the pages are hidden.
    panel->setFixedHeight(36);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 8, 2);
    row->setSpacing(1);

    row->addWidget(speedButton(panel, "SBNew", ToolIcon::New, QStringLiteral("New")));
    auto *open = speedButton(panel, "SBOpen", ToolIcon::Open, QStringLiteral("Open"));
    connect(open, &QToolButton::clicked, this, &TFDFin::SBOpenClick);
    row->addWidget(open);
    auto *save = speedButton(panel, "SBSave1", ToolIcon::Save, QStringLiteral("Save"));
    connect(save, &QToolButton::clicked, this, &TFDFin::SBSaveClick);
    row->addWidget(save);
    row->addWidget(separator(panel));
    auto *undo = speedButton(panel, "SpeedButton4", ToolIcon::Undo, QStringLiteral("Undo"));
    connect(undo, &QToolButton::clicked, this, &TFDFin::SBCancelClick);
    row->addWidget(undo);
    row->addWidget(speedButton(panel, "SpeedButton6", ToolIcon::Copy, QStringLiteral("Copy")));
    row->addWidget(speedButton(panel, "SpeedButton7", ToolIcon::Cut, QStringLiteral("Cut")));
    row->addWidget(speedButton(panel, "SpeedButton8", ToolIcon::Paste, QStringLiteral("Paste")));
    row->addWidget(separator(panel));
    auto *print = speedButton(panel, "SBPrint", ToolIcon::Print, QStringLiteral("Print"));
    row->addWidget(print);
    row->addWidget(separator(panel));
    auto *exportButton = speedButton(panel, "SBExport", ToolIcon::Export, QStringLiteral("Export"));
    row->addWidget(exportButton);
    row->addWidget(speedButton(panel, "SBImport", ToolIcon::Import, QStringLiteral("Import")));
    row->addWidget(separator(panel));
    row->addWidget(speedButton(panel, "SBBackup", ToolIcon::Backup, QStringLiteral("Backup")));
    row->addWidget(speedButton(panel, "SBRestore", ToolIcon::Restore, QStringLiteral("Restore")));
    row->addSpacing(24);

    auto *label = new QLabel(QStringLiteral("Databases :"), panel);
    row->addWidget(label);
    row->addSpacing(4);
    m_databaseList = new DatabaseList(panel);
    m_databaseList->setObjectName(QStringLiteral("ComboBox1"));
    m_databaseList->setToolTip(QStringLiteral("Database List"));
    m_databaseList->setPlaceholderText(QStringLiteral("Select"));
    m_databaseList->setMinimumWidth(200);
    row->addWidget(m_databaseList);
    row->addStretch(1);
    // activated fires only for a choice made by the user, not for a selection set in code.
    connect(m_databaseList, &QComboBox::activated, this, &TFDFin::ComboBox1Change);
    connect(m_databaseList, &DatabaseList::keyDown, this, &TFDFin::ComboBox1KeyDown);
    // Queued: a choice from the drop-down is made just after it closes.
    connect(m_databaseList, &DatabaseList::choiceEnded, this, &TFDFin::keepDatabaseSelected,
            Qt::QueuedConnection);

    // Print and Export are the toolbar's share of the controls that are enabled only while a
    // database is open.
    m_databaseControls << print << exportButton;
    return panel;
}

// Panels 0 and 1 have fixed widths of 250 and 125 pixels; the third takes the remaining width and
// is not kept in m_statusPanels, so setStatusPanelText cannot reach it.
void TFDFin::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    const int widths[] = {250, 125};
    for (int i = 0; i < 2; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel") + QString::number(i));
        m_statusPanels[i]->setFixedWidth(widths[i]);
        m_statusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_statusPanels[i]->setContentsMargins(2, 0, 2, 0);
        bar->addWidget(m_statusPanels[i]);
    }
    auto *rest = new QLabel(bar);
    rest->setObjectName(QStringLiteral("StatusPanel2"));
    bar->addWidget(rest, 1);
}

void TFDFin::loadCursors()
{
    // The cursor files replace the hand-point and size-all cursors when they can be read.
    m_mailCursor = QCursor(Qt::PointingHandCursor);
    m_netCursor = QCursor(Qt::SizeAllCursor);
    // Read relative to the working directory at construction; a file that is missing or fails to
    // load leaves the standard cursor set above.
    const QPixmap mail(QDir::current().filePath(store::files::kMailCursor));
    if (!mail.isNull())
        m_mailCursor = QCursor(mail);
    const QPixmap net(QDir::current().filePath(store::files::kNetCursor));
    if (!net.isNull())
        m_netCursor = QCursor(net);
}

// Read from the TempDir label's text on each call, not stored separately.
QString TFDFin::dataDirectory() const
{
    return m_tempDir->text();
}

QString TFDFin::currentDatabase() const
{
    // currentIndex is -1 while the placeholder "Select" shows, which gives an empty name.
    return m_databaseList->currentIndex() < 0 ? QString() : m_databaseList->currentText();
}

QString TFDFin::statusPanelText(int panel) const
{
    // Any panel number other than 0 or 1 gives an empty string; the setter ignores it likewise.
    return (panel == 0 || panel == 1) ? m_statusPanels[panel]->text() : QString();
}

void TFDFin::setStatusPanelText(int panel, const QString &text)
{
    if (panel == 0 || panel == 1)
        m_statusPanels[panel]->setText(text);
}

void TFDFin::showRecordCount(int count)
{
    // A count of 5 shows "5 records".
    setStatusPanelText(1, QString::number(count) + QStringLiteral(" records"));
}

} // namespace tav
