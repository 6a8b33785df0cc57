#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DialogCreateChildDir;
}

// Asks for the name of a new sub-folder below the folder chosen in the file library's tree.
// It only returns the name and the joined path; the library page makes the folder.
class DialogCreateChildDir : public QDialog
{
    Q_OBJECT
public:
    explicit DialogCreateChildDir(QWidget *parent = nullptr);
    ~DialogCreateChildDir() override;

    void SetParentDirPath(const QString &path);
    // The parent path, "/" and the typed name, joined as they are.
    QString GetChildDirPath() const;
    QString GetChildDirName() const;

private slots:
    void on__btnCreateChildDir_clicked();
    void on__btnClose_clicked();

private:
    Ui::DialogCreateChildDir *ui;
};
