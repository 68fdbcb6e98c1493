#include "articlefilecommands.h"

#include "articleedit.h"
#include "articleprinter.h"
#include "tavremik/articlefile.h"
#include "tavremik/articlepieces.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>

namespace tavremik::ui {

namespace {

const QString kCaption = QStringLiteral("Тавремик");
const QString kOpenTitle = QStringLiteral("Открыть");
const QString kSaveTitle = QStringLiteral("Сохранить как");
const QString kFilterName = QStringLiteral("Текстовые файлы");
const QString kFilterPattern = QStringLiteral("*.txt");
const QString kDefaultSuffix = QStringLiteral("txt");
const QString kOverwriteQuestion = QStringLiteral("Этот файл уже существует.") + QStringLiteral("Переписать его?");

// "1 знак, которого", "2 знака, которых", "5 знаков, которых".
QString unencodableQuestion(qsizetype count)
{
    const qsizetype tens = count % 100;
    const qsizetype units = count % 10;
    QString characters;
    if (units == 1 && tens != 11)
        characters = QStringLiteral("%1 знак, которого");
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        characters = QStringLiteral("%1 знака, которых");
    else
        characters = QStringLiteral("%1 знаков, которых");
    return QStringLiteral("В тексте статьи ") + characters.arg(count) +
           QStringLiteral(" нет в кодировке Windows-1251.\nСохранить файл, заменив их знаком «?»?");
}

// The default printer, kept alive with the printer that prints on it.
class DefaultPrinter : public PainterArticlePrinter {
  public:
    explicit DefaultPrinter(std::unique_ptr<QPrinter> printer)
        : PainterArticlePrinter(*printer), printer_(std::move(printer))
    {
    }

  private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace

int FileCommandsPlatform::execFileDialog(QFileDialog& dialog)
{
    return dialog.exec();
}

int FileCommandsPlatform::execMessageBox(QMessageBox& box)
{
    return box.exec();
}

std::unique_ptr<ArticlePrinter> FileCommandsPlatform::defaultPrinter()
{
    // Without a default printer QPrinter would quietly fall back to PDF output and still be valid.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<DefaultPrinter>(std::make_unique<QPrinter>(info));
}

ArticleFileCommands::ArticleFileCommands(QWidget* window, ArticleEdit* text,
                                         std::unique_ptr<FileCommandsPlatform> platform)
    : QObject(window), window_(window), text_(text),
      platform_(platform ? std::move(platform) : std::make_unique<FileCommandsPlatform>())
{
}

QFileDialog* ArticleFileCommands::dialog()
{
    // made on first use: building Qt's dialog costs more than the rest of the article window
    if (dialog_)
        return dialog_;
    dialog_ = new QFileDialog(window_);
    dialog_->setObjectName(QStringLiteral("Dialog"));
    // Qt's own dialog, so that it behaves the same everywhere and tests can drive it. It
    // neither asks before overwriting nor refuses a name that does not exist: the commands do.
    dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                        QFileDialog::HideNameFilterDetails);
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setNameFilter(kFilterName + QStringLiteral(" (") + kFilterPattern + u')');
    dialog_->setDefaultSuffix(kDefaultSuffix);
    startFolder_ = dialog_->directory().absolutePath();
    return dialog_;
}

ArticleFileCommands::~ArticleFileCommands() = default;

void ArticleFileCommands::setPlatform(std::unique_ptr<FileCommandsPlatform> platform)
{
    platform_ = platform ? std::move(platform) : std::make_unique<FileCommandsPlatform>();
}

QString ArticleFileCommands::chooseFile(bool save, const QString& title)
{
    dialog();
    // Every dialog starts from the remembered file, whatever an earlier cancelled one showed.
    if (rememberedPath_.isEmpty()) {
        dialog_->setDirectory(startFolder_);
        // selectFile() ignores an empty name, so the name a cancelled dialog was given is
        // cleared in Qt's own name field.
        if (auto* name = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clear();
    } else {
        const QFileInfo remembered(rememberedPath_);
        dialog_->setDirectory(remembered.absolutePath());
        dialog_->selectFile(remembered.fileName());
    }
    dialog_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog_->setWindowTitle(title);
    if (platform_->execFileDialog(*dialog_) != QDialog::Accepted)
        return {};
    const QString chosen = dialog_->selectedFiles().value(0);
    if (chosen.isEmpty())
        return {};
    rememberedPath_ = QFileInfo(chosen).absoluteFilePath();
    return rememberedPath_;
}

bool ArticleFileCommands::askYesNo(const QString& question, int defaultButton)
{
    QMessageBox box(QMessageBox::NoIcon, kCaption, question, QMessageBox::Yes | QMessageBox::No, window_);
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
    return platform_->execMessageBox(box) == QMessageBox::Yes;
}

void ArticleFileCommands::tellSaveFailed(const QString& path, const QString& reason, bool oldFileKept)
{
    QString message = QStringLiteral("Не удалось сохранить файл %1.\n%2").arg(QDir::toNativeSeparators(path), reason);
    if (oldFileKept)
        message += QStringLiteral("\nПрежнее содержимое файла не изменилось.");
    QMessageBox box(QMessageBox::Warning, kCaption, message, QMessageBox::Ok, window_);
    platform_->execMessageBox(box);
}

void ArticleFileCommands::openArticleFile()
{
    const QString path = chooseFile(false, kOpenTitle);
    if (path.isEmpty())
        return;
    // The whole file is read before Text1 changes; a file that cannot be opened, read or
    // decoded changes nothing. A large one is then decoded and shown piece by piece.
    articlefile::BytesResult read = articlefile::readArticleFileBytes(path);
    if (!read.status.ok())
        return;
    text_->loadArticleFile(std::move(read.bytes));
}

void ArticleFileCommands::saveArticleFile()
{
    const QString article = text_->articleText();
    const QString path = chooseFile(true, kSaveTitle);
    if (path.isEmpty())
        return;
    const QFileInfo target(path);
    const bool existed = target.isFile();
    if (existed && !askYesNo(kOverwriteQuestion, QMessageBox::Yes))
        return;
    if (const qsizetype unencodable = articlefile::countUnencodable(article);
        unencodable > 0 && !askYesNo(unencodableQuestion(unencodable), QMessageBox::No))
        return;

    const articlefile::Status status = articlefile::writeArticleFile(path, article);
    if (status.ok())
        return;
    const QString reason = status.fault == articlefile::Fault::NotRegularFile
                               ? QStringLiteral("Под этим именем уже есть папка или устройство, а не файл.")
                               : status.reason;
    tellSaveFailed(path, reason, existed);
}

void ArticleFileCommands::printArticle()
{
    const std::unique_ptr<ArticlePrinter> printer = platform_->defaultPrinter();
    if (!printer)
        return;
    const QFont font = text_->font();
    printer->setFontBold(font.bold());
    printer->setFontItalic(font.italic());
    printer->setFontSize(font.pointSizeF());
    printer->printText(text_->articleText());
}

} // namespace tavremik::ui
