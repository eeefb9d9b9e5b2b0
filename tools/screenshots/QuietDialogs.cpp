#include "QuietDialogs.h"

#include <QTextStream>

dw::Answer QuietDialogs::message(QWidget*, const dw::MessageRequest& request)
{
    QTextStream(stderr) << "message: "
                        << QString(request.text).replace(QLatin1Char('\n'), QLatin1String(" / ")) << Qt::endl;
    return request.defaultAnswer != dw::Answer::None ? request.defaultAnswer : dw::Answer::Ok;
}

QString QuietDialogs::file(QWidget*, const dw::FileRequest&)
{
    return {};
}
