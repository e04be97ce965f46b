#include "SkinChecker.h"

#include <QFileInfo>

#include "SkinCheckContext.h"
#include "SkinCheckFields.h"
#include "SkinCheckGameTypes.h"
#include "SkinCheckLayout.h"
#include "SkinCheckPackageFiles.h"

namespace karvel {

int SkinChecker::Run(QTextStream& out) {
    if (!QFileInfo(dir_).isDir()) {
        out << dir_ << ": not a folder\n";
        out.flush();
        return 1;
    }
    SkinCheckContext context(dir_);
    SkinCheckLayout(context).Run();
    SkinCheckFields(context).Run();
    SkinCheckGameTypes(context).Run();  // needs the fields' cell sizes
    SkinCheckPackageFiles(context).Run();
    for (const QString& line : context.Lines()) out << line << '\n';
    if (context.ProblemCount() == 0) out << context.Folder() << ": no problems found\n";
    else
        out << context.Folder() << ": " << context.ProblemCount()
            << (context.ProblemCount() == 1 ? " problem\n" : " problems\n");
    out.flush();
    return context.ProblemCount();
}

}  // namespace karvel

int RunSkinCheck(const QString& dir, QTextStream& out) { return karvel::SkinChecker(dir).Run(out) == 0 ? 0 : 1; }
