"""Subtitle dialogue lines in many languages, written for measuring how subtitle files' encodings are found.

Each language: its subtitle service code, its names in file names, its lines, and the encodings its files
come in (Python codec names). Lines use the letters people type in each language; the ones only an
encoding's own table has (curly quotes in Windows pages, the euro sign) appear where that page has them.
"""

LANGUAGES = {
    "rus": {
        "tags": ["ru", "rus", "Russian"],
        "encodings": ["cp1251", "koi8_r", "cp866", "iso8859_5", "mac_cyrillic", "utf_8"],
        "lines": [
            "Куда мы идём?", "Туда, где ещё открыто.", "Я же говорил тебе, не трогай это!",
            "Подожди меня здесь, я скоро вернусь.", "Ты вообще слышишь, что я говорю?",
            "Это была не моя идея.", "Сколько у нас времени?", "Минут десять, не больше.",
            "Что случилось с твоим братом?", "Никто не должен об этом узнать.",
            "Доброе утро, Анна Сергеевна.", "Поехали, пока не стемнело!", "Спасибо. Ты мне очень помог.",
            "Почему ты молчишь?", "Я больше не могу ждать, понимаешь?", "Хорошо, давай попробуем ещё раз.",
        ],
    },
    "ukr": {
        "tags": ["uk", "ukr", "Ukrainian"],
        "encodings": ["cp1251", "koi8_u", "utf_8"],
        "lines": [
            "Де ти був усю ніч?", "Я ж казав тобі, що прийду пізно.", "Їжа вже холодна, сідай.",
            "Чому ти мені не віриш?", "Ходімо звідси, поки не пізно.", "Він знає більше, ніж каже.",
            "Дякую, ти мені дуже допоміг.", "Це моє останнє слово.", "Скільки ще чекати?",
            "Ґанок треба пофарбувати до неділі.", "Не хвилюйся, усе буде добре.", "Ти її бачив сьогодні?",
        ],
    },
    "bul": {
        "tags": ["bg", "bul", "Bulgarian"],
        "encodings": ["cp1251", "iso8859_5", "utf_8"],
        "lines": [
            "Къде отиваш толкова рано?", "Трябва да поговорим, сериозно е.", "Не мога да повярвам, че си тук.",
            "Чакай ме пред гарата.", "Всичко ще бъде наред, обещавам.", "Кой ти каза това?",
            "Благодаря ти за всичко.", "Щом се стъмни, тръгваме.", "Това не е моят телефон.",
            "Имаме още десет минути.", "Защо не ми се обади?", "Хайде, побързай!",
        ],
    },
    "cze": {
        "tags": ["cs", "cze", "Czech"],
        "encodings": ["cp1250", "iso8859_2", "mac_latin2", "utf_8"],
        "lines": [
            "Kde jsi byl celou noc?", "Řekl jsem ti, že přijdu pozdě.", "To není žádná výmluva, člověče.",
            "Už mě nebaví čekat.", "Můžeš mi říct, co se stalo?", "Děkuju, moc jsi mi pomohl.",
            "Počkej tady, hned jsem zpátky.", "Tohle nebyl můj nápad!", "Kolik máme času?",
            "Šéf chce zprávu do pátku.", "Žádný strach, všechno bude v pořádku.", "Proč mi nevěříš?",
            "Ťukej potichu, děti spí.", "Ještě jednou a půjdeš domů.",
        ],
    },
    "pol": {
        "tags": ["pl", "pol", "Polish"],
        "encodings": ["cp1250", "iso8859_2", "utf_8"],
        "lines": [
            "Gdzie byłeś całą noc?", "Mówiłem ci, że się spóźnię.", "Nie ruszaj się stąd!",
            "Co się właściwie stało?", "Dziękuję, bardzo mi pomogłeś.", "Zaczekaj tutaj, zaraz wrócę.",
            "To nie był mój pomysł.", "Ile mamy czasu?", "Źle się czuję, idę spać.",
            "Śniadanie jest na stole.", "Żadnych więcej kłamstw.", "Dlaczego mi nie wierzysz?",
            "Ąę, przepraszam, zapomniałem.",
        ],
    },
    "hun": {
        "tags": ["hu", "hun", "Hungarian"],
        "encodings": ["cp1250", "iso8859_2", "utf_8"],
        "lines": [
            "Hol voltál egész éjjel?", "Mondtam, hogy késni fogok.", "Ne mozdulj innen!",
            "Mi történt pontosan?", "Köszönöm, sokat segítettél.", "Várj itt, mindjárt jövök.",
            "Ez nem az én ötletem volt.", "Mennyi időnk van?", "Őszintén szólva, fogalmam sincs.",
            "Gyűlölöm, amikor így beszélsz.", "Üljön le, kérem.", "Miért nem hiszel nekem?",
        ],
    },
    "rum": {
        "tags": ["ro", "rum", "Romanian"],
        "encodings": ["cp1250", "iso8859_2", "utf_8"],
        "lines": [
            "Unde ai fost toată noaptea?", "Ţi-am spus că întârzii.", "Nu te mişca de aici!",
            "Ce s-a întâmplat de fapt?", "Mulţumesc, m-ai ajutat mult.", "Aşteaptă aici, mă întorc imediat.",
            "N-a fost ideea mea.", "Cât timp mai avem?", "Şeful vrea raportul până vineri.",
            "Îmi pare rău, am uitat.", "De ce nu mă crezi?", "Hai, grăbeşte-te!",
        ],
    },
    "hrv": {
        "tags": ["hr", "hrv", "Croatian"],
        "encodings": ["cp1250", "iso8859_2", "utf_8"],
        "lines": [
            "Gdje si bio cijelu noć?", "Rekao sam ti da ću kasniti.", "Ne miči se odavde!",
            "Što se zapravo dogodilo?", "Hvala, puno si mi pomogao.", "Čekaj ovdje, odmah se vraćam.",
            "To nije bila moja ideja.", "Koliko imamo vremena?", "Šef želi izvještaj do petka.",
            "Žao mi je, zaboravio sam.", "Zašto mi ne vjeruješ?", "Đuro, dođi ovamo!",
        ],
    },
    "slo": {
        "tags": ["sk", "slo", "Slovak"],
        "encodings": ["cp1250", "iso8859_2", "utf_8"],
        "lines": [
            "Kde si bol celú noc?", "Povedal som ti, že prídem neskoro.", "Nehýb sa odtiaľto!",
            "Čo sa vlastne stalo?", "Ďakujem, veľmi si mi pomohol.", "Počkaj tu, hneď som späť.",
            "To nebol môj nápad.", "Koľko máme času?", "Šéf chce správu do piatku.",
            "Ľutujem, zabudol som.", "Prečo mi neveríš?", "Poďme, už je neskoro.",
        ],
    },
    "ger": {
        "tags": ["de", "ger", "German"],
        "encodings": ["cp1252", "iso8859_1", "iso8859_15", "mac_roman", "cp850", "utf_8"],
        "lines": [
            "Wo warst du die ganze Nacht?", "Ich habe dir gesagt, dass ich später komme.",
            "Beweg dich nicht von der Stelle!", "Was ist eigentlich passiert?", "Danke, du hast mir sehr geholfen.",
            "Warte hier, ich bin gleich zurück.", "Das war nicht meine Idee.", "Wie viel Zeit haben wir?",
            "Höchstens zehn Minuten.", "Der Chef will den Bericht bis Freitag.", "Es tut mir leid, ich hab's vergessen.",
            "Warum glaubst du mir nicht?", "Süße Träume, mein Schatz.", "Übermorgen fahren wir an die Küste.",
            "Das ist doch nicht dein Ernst!",
        ],
    },
    "fre": {
        "tags": ["fr", "fre", "French"],
        "encodings": ["cp1252", "iso8859_15", "mac_roman", "utf_8"],
        "lines": [
            "Où étais-tu toute la nuit ?", "Je t'avais dit que je rentrerais tard.", "Ne bouge pas d'ici !",
            "Qu'est-ce qui s'est passé, au juste ?", "Merci, tu m'as beaucoup aidé.", "Attends-moi là, je reviens.",
            "Ce n'était pas mon idée.", "Combien de temps nous reste-t-il ?", "Dix minutes, pas plus.",
            "Le patron veut le rapport avant vendredi.", "Je suis désolée, j'ai oublié.", "Pourquoi tu ne me crois pas ?",
            "C'est à cœur ouvert que je te parle.", "Ça suffit, maintenant !", "Il faut prévenir sa sœur.",
        ],
    },
    "spa": {
        "tags": ["es", "spa", "Spanish"],
        "encodings": ["cp1252", "iso8859_1", "mac_roman", "utf_8"],
        "lines": [
            "¿Dónde estuviste toda la noche?", "Te dije que llegaría tarde.", "¡No te muevas de aquí!",
            "¿Qué pasó exactamente?", "Gracias, me ayudaste mucho.", "Espérame aquí, ya vuelvo.",
            "No fue idea mía.", "¿Cuánto tiempo nos queda?", "Diez minutos, no más.",
            "El jefe quiere el informe para el viernes.", "Lo siento, se me olvidó.", "¿Por qué no me crees?",
            "Mañana hablaremos con el señor Núñez.", "¡Qué pequeño es el mundo!",
        ],
    },
    "por": {
        "tags": ["pt", "por", "Portuguese"],
        "encodings": ["cp1252", "iso8859_1", "utf_8"],
        "lines": [
            "Onde você esteve a noite toda?", "Eu disse que chegaria tarde.", "Não saia daqui!",
            "O que aconteceu exatamente?", "Obrigado, você me ajudou muito.", "Espere aqui, já volto.",
            "Não foi ideia minha.", "Quanto tempo nós temos?", "Dez minutos, no máximo.",
            "O chefe quer o relatório até sexta.", "Desculpe, eu me esqueci.", "Por que você não acredita em mim?",
            "A situação está difícil, irmão.", "Vá à padaria e compre pão.",
        ],
    },
    "tur": {
        "tags": ["tr", "tur", "Turkish"],
        "encodings": ["cp1254", "iso8859_9", "utf_8"],
        "lines": [
            "Bütün gece neredeydin?", "Sana geç geleceğimi söylemiştim.", "Sakın buradan kıpırdama!",
            "Tam olarak ne oldu?", "Teşekkürler, bana çok yardım ettin.", "Burada bekle, hemen dönüyorum.",
            "Bu benim fikrim değildi.", "Ne kadar vaktimiz var?", "En fazla on dakika.",
            "Patron raporu cumaya kadar istiyor.", "Özür dilerim, unuttum.", "Neden bana inanmıyorsun?",
            "İstanbul'a yarın gidiyoruz.", "Şimdi ne yapacağız?",
        ],
    },
    "ell": {
        "tags": ["el", "gre", "Greek"],
        "encodings": ["cp1253", "iso8859_7", "mac_greek", "utf_8"],
        "lines": [
            "Πού ήσουν όλη νύχτα;", "Σου είπα ότι θα αργήσω.", "Μην κουνηθείς από εδώ!",
            "Τι ακριβώς συνέβη;", "Ευχαριστώ, με βοήθησες πολύ.", "Περίμενε εδώ, έρχομαι αμέσως.",
            "Δεν ήταν δική μου ιδέα.", "Πόσο χρόνο έχουμε;", "Δέκα λεπτά, όχι παραπάνω.",
            "Ο διευθυντής θέλει την αναφορά ως την Παρασκευή.", "Συγγνώμη, το ξέχασα.", "Γιατί δεν με πιστεύεις;",
        ],
    },
    "heb": {
        "tags": ["he", "heb", "Hebrew"],
        "encodings": ["cp1255", "iso8859_8", "utf_8"],
        "lines": [
            "איפה היית כל הלילה?", "אמרתי לך שאאחר.", "אל תזוז מכאן!", "מה בדיוק קרה?",
            "תודה, עזרת לי מאוד.", "חכה כאן, אני כבר חוזר.", "זה לא היה הרעיון שלי.", "כמה זמן יש לנו?",
            "עשר דקות, לא יותר.", "הבוס רוצה את הדוח עד יום שישי.", "סליחה, שכחתי.", "למה אתה לא מאמין לי?",
        ],
    },
    "ara": {
        "tags": ["ar", "ara", "Arabic"],
        "encodings": ["cp1256", "iso8859_6", "utf_8"],
        "lines": [
            "أين كنت طوال الليل؟", "قلت لك إنني سأتأخر.", "لا تتحرك من هنا!", "ماذا حدث بالضبط؟",
            "شكرا، لقد ساعدتني كثيرا.", "انتظر هنا، سأعود حالا.", "لم تكن فكرتي.", "كم لدينا من الوقت؟",
            "عشر دقائق، لا أكثر.", "المدير يريد التقرير قبل الجمعة.", "آسف، لقد نسيت.", "لماذا لا تصدقني؟",
        ],
    },
    "jpn": {
        "tags": ["ja", "jpn", "Japanese"],
        "encodings": ["shift_jis", "euc_jp", "utf_8", "utf_16_le_bom"],
        "lines": [
            "一晩中どこにいたの？", "遅くなるって言ったでしょ。", "ここから動かないで！", "一体何があったんだ？",
            "ありがとう、本当に助かったよ。", "ここで待ってて、すぐ戻るから。", "僕のアイデアじゃない。",
            "時間はどれくらいある？", "十分だけだ。", "部長は金曜日までに報告書が欲しいって。",
            "ごめん、忘れてた。", "どうして信じてくれないの？", "コーヒーでも飲みに行こうか。",
        ],
    },
    "chi": {
        "tags": ["zh", "chi", "Chinese"],
        "encodings": ["gb18030", "utf_8", "utf_16_le"],
        "lines": [
            "你整晚都去哪儿了？", "我跟你说过我会晚点回来。", "别离开这里！", "到底发生了什么事？",
            "谢谢，你帮了我很大的忙。", "在这儿等我，我马上回来。", "这不是我的主意。", "我们还有多少时间？",
            "最多十分钟。", "老板要我们星期五之前交报告。", "对不起，我忘了。", "你为什么不相信我？",
        ],
    },
    "zht": {
        "tags": ["zh-TW", "zht", "Chinese.Traditional"],
        "encodings": ["big5", "utf_8"],
        "lines": [
            "你整晚都去哪裡了？", "我跟你說過我會晚點回來。", "別離開這裡！", "到底發生了什麼事？",
            "謝謝，你幫了我很大的忙。", "在這裡等我，我馬上回來。", "這不是我的主意。", "我們還有多少時間？",
            "最多十分鐘。", "老闆要我們星期五之前交報告。", "對不起，我忘了。", "你為什麼不相信我？",
        ],
    },
    "kor": {
        "tags": ["ko", "kor", "Korean"],
        "encodings": ["euc_kr", "utf_8", "utf_16_be"],
        "lines": [
            "밤새 어디 있었어?", "늦을 거라고 말했잖아.", "여기서 움직이지 마!", "도대체 무슨 일이 있었던 거야?",
            "고마워, 정말 큰 도움이 됐어.", "여기서 기다려, 금방 돌아올게.", "내 생각이 아니었어.",
            "시간이 얼마나 남았어?", "십 분밖에 없어.", "부장님이 금요일까지 보고서를 원하셔.",
            "미안해, 깜빡했어.", "왜 나를 믿지 못하는 거야?",
        ],
    },
    "tha": {
        "tags": ["th", "tha", "Thai"],
        "encodings": ["cp874", "tis_620", "utf_8"],
        "lines": [
            "เมื่อคืนคุณไปอยู่ที่ไหนมา", "ฉันบอกแล้วว่าจะกลับดึก", "อย่าขยับไปไหนนะ", "เกิดอะไรขึ้นกันแน่",
            "ขอบคุณมาก คุณช่วยฉันได้เยอะเลย", "รอตรงนี้นะ เดี๋ยวฉันกลับมา", "นี่ไม่ใช่ความคิดของฉัน",
            "เรามีเวลาเหลือเท่าไหร่", "ไม่เกินสิบนาที", "หัวหน้าอยากได้รายงานภายในวันศุกร์",
            "ขอโทษ ฉันลืมไป", "ทำไมคุณไม่เชื่อฉัน",
        ],
    },
    "vie": {
        "tags": ["vi", "vie", "Vietnamese"],
        "encodings": ["cp1258", "utf_8"],
        "lines": [
            "Cả đêm qua anh đã ở đâu?", "Em đã nói là em sẽ về muộn.", "Đừng đi đâu cả!",
            "Chuyện gì đã xảy ra vậy?", "Cảm ơn, anh đã giúp em rất nhiều.", "Chờ ở đây, em quay lại ngay.",
            "Đó không phải ý của tôi.", "Chúng ta còn bao nhiêu thời gian?", "Nhiều nhất là mười phút.",
            "Sếp muốn có báo cáo trước thứ Sáu.", "Xin lỗi, tôi quên mất.", "Tại sao anh không tin em?",
        ],
    },
    "lit": {
        "tags": ["lt", "lit", "Lithuanian"],
        "encodings": ["cp1257", "iso8859_13", "utf_8"],
        "lines": [
            "Kur buvai visą naktį?", "Sakiau tau, kad vėluosiu.", "Nejudėk iš čia!", "Kas iš tikrųjų atsitiko?",
            "Ačiū, labai man padėjai.", "Palauk čia, tuoj grįšiu.", "Tai ne mano idėja.", "Kiek mums liko laiko?",
            "Ne daugiau kaip dešimt minučių.", "Šefas nori ataskaitos iki penktadienio.", "Atsiprašau, pamiršau.",
            "Kodėl tu manimi netiki?",
        ],
    },
    "lav": {
        "tags": ["lv", "lav", "Latvian"],
        "encodings": ["cp1257", "iso8859_13", "utf_8"],
        "lines": [
            "Kur tu biji visu nakti?", "Es tev teicu, ka kavēšos.", "Nekusties no šejienes!", "Kas īsti notika?",
            "Paldies, tu man ļoti palīdzēji.", "Pagaidi šeit, es tūlīt atgriezīšos.", "Tā nebija mana ideja.",
            "Cik daudz laika mums ir?", "Ne vairāk kā desmit minūtes.", "Priekšnieks grib ziņojumu līdz piektdienai.",
            "Piedod, es aizmirsu.", "Kāpēc tu man netici?",
        ],
    },
    "est": {
        "tags": ["et", "est", "Estonian"],
        "encodings": ["cp1257", "iso8859_15", "utf_8"],
        "lines": [
            "Kus sa terve öö olid?", "Ma ütlesin sulle, et jään hiljaks.", "Ära liigu siit!", "Mis tegelikult juhtus?",
            "Aitäh, sa aitasid mind väga.", "Oota siin, ma tulen kohe tagasi.", "See polnud minu idee.",
            "Kui palju meil aega on?", "Mitte rohkem kui kümme minutit.", "Ülemus tahab aruannet reedeks.",
            "Vabandust, ma unustasin.", "Miks sa mind ei usu?", "Šokolaadi on veel küll.",
        ],
    },
}
