#include "fit/functions/function_table.h"

#include <map>
#include <stdexcept>
#include <string>

#include "platform/text.h"

namespace kavolt::fitfuncs {

// Defined in models/. Some are exported under another name than the table gives them.
extern "C" abi::FitFunction Allometric1, Allometric2, AsymDblSig, Asymptotic1, Asymptotic2,
    Asymptotic3, Asymptotic4, Asymptotic5, Asymptotic6, Asymptotic7, BET, BETMod, BatesWatts,
    Belehradek, BelehradekEVP, Beta, Binding1, Binding2, BlNeld, BlNeldEVP, BlNeldSmp, Boltzman,
    Boltzman2, Boltzman3, Boltzman4, BoxLucas1, BoxLucas1EVP, BoxLucas1Mod, BoxLucas2, Bradley,
    Chapman, CheslerCram, Cole, Dhyperbl, EdgeworthCramer, Exp2P, Exp2PEVP, Exp2PMod1, Exp2PMod2,
    ExpAssoc, ExpAssoc2, ExpDec1, ExpDec2, ExpDec3, ExpDecay1, ExpDecay2, ExpDecay3, ExpGro1,
    ExpGro2, ExpGro3, ExpGrow1, ExpGrow2, ExpGrowth, ExpLinear, Exponent, Exponent1, Exponent1Mod,
    Exponent2, Exponent2EVP, Exponent2Mod1, Exponent3, Exponent3EVP, Exponent3Mod1, ExponentEVP,
    Exponential, Extreme, Freundlich, Freundlich3P, Freundlich3PEVP1, Freundlich3PEVP2,
    Freundlich3PMod, FreundlichEVP, FreundlichEXT, FreundlichEXTEVP, FreundlichMod1, Gauss,
    GaussAmp, GaussianMod, Giddings, GramCharlier, Gunary, Harris, HarrisEVP, Hill, Holliday,
    Holliday1, Hyperbl, HyperbolaEVP, HyperbolaGen, HyperbolaMod, InversePoly, Kinetic,
    LangmuirEXT1, LangmuirEXT2, LangmuirTS1, LineMod, Log2P1, Log2P1EVP, Log2P2, Log2P2EVP,
    LogNormal, Logarithm, LogarithmEVP, Logistic, LogisticPK, Lorentz, MWChang, MicMent,
    MnMolecular, MnMolecular1, Nelder, Pareto, ParetoEVP, PearsonVII, Poly, Polynomial0,
    Polynomial1, Polynomial2, Polynomial3, Polynomial4, Polynomial5, PolynomialCentered5, Power,
    Power0, Power1, Power2, PowerEVP, PseudoVoigt1, PseudoVoigt2, Pulse, Pulse1, Rational,
    Rational0, Rational1, Rational2, Rational3, Rational4, RationalEVP, Ratkowsky2P1,
    Ratkowsky2P1EVP, Ratkowsky2P2, Ratkowsky2P2EVP, Ratkowsky2P3, Ratkowsky2P3EVP, Ratkowsky4332,
    Ratkowsky4333, Ratkowsky4334, Ratkowsky4339, Reciprocal, Reciprocal0, Reciprocal0EVP,
    Reciprocal1, Reciprocal1EVP, ReciprocalEVP, ReciprocalMod, RectHyperbola, Reich, Response2,
    Richards, SGompertz, SLogistic1, SLogistic2, SLogistic3, SRichards1, SRichards2, SWeibull1,
    SWeibull2, Shah, Sine, SineDamp, SineSqr, Slogistic4, Stirling, Voigt5, Weibull3, YldFert,
    YldFert1, errtest;

namespace {

using F = Family;

constexpr FitFuncEntry kTable[] = {
    {"Shah", Shah, F::Exponential, "a,b,c,r", "a+b*x+c*r^x"},
    {"YldFert", YldFert, F::Growth, "a,b,r", "a+b*r^x"},
    {"Allometric1", Allometric1, F::Power, "a,b", "a*x^b"},
    {"Allometric2", Allometric2, F::Power, "a,b,c", "a+b*x^c"},
    {"Cole", Cole, F::Power, "a,b,c", "(b+c*u)*x^a", "", "x,u"},
    {"Holliday", Holliday, F::Growth, "a,b,c", "1/(a+b*x+c*x^2)"},
    {"MicMent", MicMent, F::Pharmacology, "Vmax,Km", "Vmax*x/(Km+x)"},
    {"BoxLucas1", BoxLucas1, F::Exponential, "a,b", "a*(1-exp(-b*x))"},
    {"YldFert1", YldFert1, F::Growth, "a,b,k", "a+b*exp(-k*x)"},
    {"Freundlich3PMod", Freundlich3PMod, F::Adsorption, "a,b,c", "a+b*x^(1/c)"},
    {"Stirling", Stirling, F::Exponential, "a,b,k", "a+b*(exp(k*x)-1)/k"},
    {"Hill", Hill, F::Sigmoid, "Vmax,k,n", "Vmax/(1+(k/x)^n)"},
    {"Reich", Reich, F::Exponential, "A1,k1,A2,k2", "A1*exp(-k1*x)+A2*exp(-k2*x)"},
    {"MWChang", MWChang, F::Pharmacology, "a,b,c,d,n", "a*c*x/(1+c*x)"},
    {"BatesWatts", BatesWatts, F::Rational, "a,b,c", "a*c*x/(1+a*x+b*u)", "", "x,u"},
    {"BoxLucas2", BoxLucas2, F::Exponential, "a,b", "a*(exp(-b*x)-exp(-a*x))/(a-b)"},
    {"Nelder", Nelder, F::Growth, "a,b0,b1,b2", "(x+a)/(b0+b1*(x+a)+b2*(x+a)^2)"},
    {"Richards", Richards, F::Sigmoid, "a,b,c,d", "a/(1+exp(-(b+c*x)/d))^d"},
    {"ExpLinear", ExpLinear, F::Exponential, "a,tau,b,c", "a*exp(-x/tau)+b+c*x"},
    {"MnMolecular", MnMolecular, F::Growth, "A,xc,k", "A*(1-exp(-k*(x-xc)))"},
    {"MnMolecular1", MnMolecular1, F::Growth, "A1,A2,k", "A1-A2*exp(-k*x)"},
    {"SLogistic1", SLogistic1, F::Sigmoid, "a,xc,k", "a/(1+exp(-k*(x-xc)))"},
    {"SLogistic2", SLogistic2, F::Sigmoid, "y0,a,Wmax", "a/(1+(a-y0)*exp(-4*Wmax*x/a)/y0)"},
    {"SLogistic3", SLogistic3, F::Sigmoid, "a,b,k", "a/(1+b*exp(-k*x))"},
    {"SGompertz", SGompertz, F::Sigmoid, "a,xc,k", "a*exp(-exp(-k*(x-xc)))"},
    {"SRichards1", SRichards1, F::Sigmoid, "a,xc,d,k",
     "(a^(1-d)+((d>1)-(d<1))*exp(-k*(x-xc)))^(1/(1-d))"},
    {"SRichards2", SRichards2, F::Sigmoid, "a,xc,d,k", "a*(1-(1-d)*exp(-k*(x-xc)))^(1/(1-d))"},
    {"SWeibull1", SWeibull1, F::Sigmoid, "a,xc,d,k", "(x>xc)*a*(1-exp(-(k*abs(x-xc))^d))"},
    {"SWeibull2", SWeibull2, F::Sigmoid, "a,b,d,k", "a-(a-b)*exp(-(k*x)^d)"},
    {"Slogistic4", Slogistic4, F::Sigmoid, "A1,A2,xc,k", "A2+(A1-A2)/(1+exp(-k*(x-xc)))"},
    {"Giddings", Giddings, F::Chromatography, "y0,xc,w,A",
     "y0+A/w*sqrt(xc/x)*I1(2*sqrt(x*xc)/w)*exp(-(x+xc)/w)"},
    {"Extreme", Extreme, F::Peak, "y0,xc,w,A", "y0+A*exp(1-exp(-z)-z)", "z=(x-xc)/w"},
    {"Beta", Beta, F::Peak, "y0,xc,A,w,pa,pb", "y0+A*(1+d/(pa-1))^(pa-1)*(1-d/(pb-1))^(pb-1)",
     "d=(x-xc)*(pa+pb-2)/w"},
    {"LogistPK", LogisticPK, F::Peak, "y0,xc,w,A", "y0+4*A*exp(-z)/(1+exp(-z))^2", "z=(x-xc)/w"},
    {"GaussAmp", GaussAmp, F::Peak, "y0,xc,w,A", "y0+A*exp(-((x-xc)/w)^2/2)"},
    {"PolyN", Poly, F::Polynomial, "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9",
     "A0+A1*x+A2*x^2+A3*x^3+A4*x^4+A5*x^5+A6*x^6+A7*x^7+A8*x^8+A9*x^9"},
    {"Rational", Rational, F::Rational, "a,b,c,d", "(a+b*x)/(c+d*x)"},
    {"Gauss", Gauss, F::Peak, "y0,xc,w,A", "y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)"},
    {"Kinetic", Kinetic, F::Exponential, "y0,x0,A1,t1,A2,t2,A3,t3",
     "y0+(d>=0)*(A1*exp(-d/t1)+A2*exp(-d/t2)+A3*exp(-d/t3))", "d=x-x0"},
    {"ExpDecay1", ExpDecay1, F::Exponential, "y0,x0,A1,t1", "y0+(x>=x0)*A1*exp(-(x-x0)/t1)"},
    {"ExpDecay2", ExpDecay2, F::Exponential, "y0,x0,A1,t1,A2,t2",
     "y0+(d>=0)*(A1*exp(-d/t1)+A2*exp(-d/t2))", "d=x-x0"},
    {"ExpDecay3", ExpDecay3, F::Exponential, "y0,x0,A1,t1,A2,t2,A3,t3",
     "y0+(d>=0)*(A1*exp(-d/t1)+A2*exp(-d/t2)+A3*exp(-d/t3))", "d=x-x0"},
    {"Lorentz", Lorentz, F::Peak, "y0,xc,w,A", "y0+2*A/pi*w/(4*(x-xc)^2+w^2)"},
    {"Logistic", Logistic, F::Sigmoid, "A1,A2,x0,p", "A2+(A1-A2)/(1+(x/x0)^p)"},
    {"Boltzman", Boltzman, F::Sigmoid, "A1,A2,x0,dx", "A2+(A1-A2)/(1+exp((x-x0)/dx))"},
    {"ExpGrow1", ExpGrow1, F::Exponential, "y0,x0,A1,t1", "y0+A1*exp((x-x0)/t1)"},
    {"ExpGrow2", ExpGrow2, F::Exponential, "y0,x0,A1,t1,A2,t2",
     "y0+A1*exp((x-x0)/t1)+A2*exp((x-x0)/t2)"},
    {"ExpAssoc", ExpAssoc, F::Exponential, "y0,A1,t1,A2,t2",
     "y0+A1*(1-exp(-x/t1))+A2*(1-exp(-x/t2))"},
    {"Pulse", Pulse, F::Wave, "y0,x0,A,t1,p,t2", "y0+A*(1-exp(-d/t1))^p*exp(-d/t2)",
     "d=(x>x0)*(x-x0)"},
    {"Hyperbl", Hyperbl, F::Pharmacology, "Bmax,Kd", "Bmax*x/(Kd+x)"},
    {"Dhyperbl", Dhyperbl, F::Pharmacology, "Bmax1,Kd1,Bmax2,Kd2,slope",
     "Bmax1*x/(Kd1+x)+Bmax2*x/(Kd2+x)+slope*x"},
    {"Power0", Power0, F::Power, "y0,xc,A,p", "y0+A*abs(x-xc)^p"},
    {"Response1", Boltzman2, F::Pharmacology, "A1,A2,logx0,p", "A1+(A2-A1)/(1+10^((logx0-x)*p))"},
    {"Competition1", Boltzman3, F::Pharmacology, "A1,A2,logx0", "A2+(A1-A2)/(1+10^(x-logx0))"},
    {"Competition2", Boltzman4, F::Pharmacology, "A1,A2,logx01,logx02,f",
     "A2+(A1-A2)*(f/(1+10^(x-logx01))+(1-f)/(1+10^(x-logx02)))"},
    {"Binding1", Binding1, F::Pharmacology, "Bmax,Kd", "Bmax*x/(Kd+x)"},
    {"Binding2", Binding2, F::Pharmacology, "Bmax1,Bmax2,Kd1,Kd2",
     "Bmax1*x/(Kd1+x)+Bmax2*x/(Kd2+x)"},
    {"Response2", Response2, F::Pharmacology, "A1,A2,A3,logx01,logx02,h1,h2",
     "A1+(A2-A1)/(1+10^((x-logx01)*h1))+(A3-A1)/(1+10^((logx02-x)*h2))"},
    {"GaussMod", GaussianMod, F::Chromatography, "y0,A,xc,w,t0",
     "y0+A/(2*t0)*exp((w/t0)^2/2-(x-xc)/t0)*(1+erf((z-w/t0)/sqrt(2)))", "z=(x-xc)/w"},
    {"GCAS", GramCharlier, F::Chromatography, "y0,xc,A,w,a3,a4",
     "y0+A/(w*sqrt(2*pi))*exp(-z^2/2)*(1+a3/6*(z^3-3*z)+a4/24*(z^4-6*z^2+3))", "z=(x-xc)/w"},
    {"ECS", EdgeworthCramer, F::Chromatography, "y0,xc,A,w,a3,a4",
     "y0+A/(w*sqrt(2*pi))*exp(-z^2/2)*(1+a3/6*(z^3-3*z)+a4/24*(z^4-6*z^2+3)+a3^2/72*h)",
     "z=(x-xc)/w; h=z^6-15*z^4+45*z^2-15"},
    {"CCE", CheslerCram, F::Chromatography, "y0,xc1,A,w,k2,xc2,B,k3,xc3",
     "y0+A*(exp(-(x-xc1)^2/(2*w))+B*(1+tanh(k2*(x-xc2)))/2*exp(-k3*(x>xc3)*(x-xc3)))"},
    {"LogNormal", LogNormal, F::Peak, "y0,xc,w,A",
     "y0+A/(sqrt(2*pi)*w*x)*exp(-ln(x/xc)^2/(2*w^2))"},
    {"Constant", Polynomial0, F::Polynomial, "y0", "y0"},
    {"Line", Polynomial1, F::Polynomial, "A,B", "A+B*x"},
    {"Parabola", Polynomial2, F::Polynomial, "A,B,C", "A+B*x+C*x^2"},
    {"Cubic", Polynomial3, F::Polynomial, "A,B,C,D", "A+B*x+C*x^2+D*x^3"},
    {"Poly4", Polynomial4, F::Polynomial, "A0,A1,A2,A3,A4", "A0+A1*x+A2*x^2+A3*x^3+A4*x^4"},
    {"Poly5", Polynomial5, F::Polynomial, "A0,A1,A2,A3,A4,A5",
     "A0+A1*x+A2*x^2+A3*x^3+A4*x^4+A5*x^5"},
    {"PolyCtr5", PolynomialCentered5, F::Polynomial, "A0,xc,A1,A2,A3,A4,A5",
     "A0+A1*d+A2*d^2+A3*d^3+A4*d^4+A5*d^5", "d=x-xc"},
    {"Asym2Sig", AsymDblSig, F::Peak, "y0,xc,A,w1,w2,w3",
     "y0+A/(1+exp(-(x-xc+w1/2)/w2))*(1-1/(1+exp(-(x-xc-w1/2)/w3)))"},
    {"Weibull3", Weibull3, F::Peak, "y0,xc,A,w,c", "y0+A*q^(-q)*f^(c-1)*exp(q-f^c)",
     "q=(c-1)/c; f=q^(1/c)+(x-xc)/w"},
    {"Voigt5", Voigt5, F::LineShape, "y0,xc,A,wG,wL", "y0+A*2*s/sqrt(pi)*K(2*s*(x-xc),s*wL)",
     "s=sqrt(ln(2))/wG"},
    {"PsdVoigt1", PseudoVoigt1, F::LineShape, "y0,xc,A,w,mu",
     "y0+A/w*((1-mu)*2*sqrt(ln(2)/pi)*exp(-4*ln(2)*z^2)+mu*2/pi/(1+4*z^2))", "z=(x-xc)/w"},
    {"PsdVoigt2", PseudoVoigt2, F::LineShape, "y0,xc,A,wG,wL,mu",
     "y0+A*((1-mu)*2*sqrt(ln(2)/pi)/wG*exp(-4*ln(2)*(d/wG)^2)+mu*2/pi*wL/(wL^2+4*d^2))", "d=x-xc"},
    {"PearsonVII", PearsonVII, F::LineShape, "xc,A,w,m",
     "2*A*gamma(m)*sqrt(s)/(pi*gamma(m-0.5)*w)*(1+4*s*((x-xc)/w)^2)^(-m)", "s=2^(1/m)-1"},
    {"ExpDec1", ExpDec1, F::Exponential, "y0,A1,t1", "y0+A1*exp(-x/t1)"},
    {"ExpDec2", ExpDec2, F::Exponential, "y0,A1,t1,A2,t2", "y0+A1*exp(-x/t1)+A2*exp(-x/t2)"},
    {"ExpDec3", ExpDec3, F::Exponential, "y0,A1,t1,A2,t2,A3,t3",
     "y0+A1*exp(-x/t1)+A2*exp(-x/t2)+A3*exp(-x/t3)"},
    {"ExpGro1", ExpGro1, F::Exponential, "y0,A1,t1", "y0+A1*exp(x/t1)"},
    {"ExpGro2", ExpGro2, F::Exponential, "y0,A1,t1,A2,t2", "y0+A1*exp(x/t1)+A2*exp(x/t2)"},
    {"ExpGro3", ExpGro3, F::Exponential, "y0,A1,t1,A2,t2,A3,t3",
     "y0+A1*exp(x/t1)+A2*exp(x/t2)+A3*exp(x/t3)"},
    {"ExpAssoc2", ExpAssoc2, F::Exponential, "y0,A1,t1,A2,t2",
     "y0+A1*(1-exp(-x/t1))+A2*(1-exp(-x/t2))"},
    {"Pulse1", Pulse1, F::Wave, "x0,A,t1,p,t2", "A*(1-exp(-d/t1))^p*exp(-d/t2)", "d=(x>x0)*(x-x0)"},
    {"Power1", Power1, F::Power, "xc,A,p", "A*abs(x-xc)^p"},
    {"Power2", Power2, F::Power, "xc,A,pl,pr", "A*abs(x-xc)^((x<xc)*pl+(x>=xc)*pr)"},
    {"Sine", Sine, F::Wave, "xc,w,A", "A*sin(pi*(x-xc)/w)"},
    {"SineSqr", SineSqr, F::Wave, "xc,w,A", "A*sin(pi*(x-xc)/w)^2"},
    {"SineDamp", SineDamp, F::Wave, "xc,w,t0,A", "A*exp(-x/t0)*sin(pi*(x-xc)/w)"},
    {"Exponential", Exponential, F::Exponential, "y0,A,R0", "y0+A*exp(R0*x)"},
    {"InvsPoly", InversePoly, F::LineShape, "y0,xc,w,A,A1,A2,A3", "y0+A/(1+A1*u+A2*u^2+A3*u^3)",
     "u=(2*(x-xc)/w)^2"},
    {"Logarithm", Logarithm, F::Logarithm, "a", "ln(x-a)"},
    {"LogarithmEVP", LogarithmEVP, F::ExpectedValue, "xa,ya", "ln(x-xa-exp(ya))"},
    {"Reciprocal0", Reciprocal0, F::Rational, "a", "1/(1+a*x)"},
    {"Reciprocal0EVP", Reciprocal0EVP, F::ExpectedValue, "xa,ya", "1/(1+x*(1/ya-1)/xa)"},
    {"Exp1P1", Exponent, F::Exponential, "a", "exp(x-a)"},
    {"ExponentEVP", ExponentEVP, F::ExpectedValue, "xa,ya", "ya*exp(x-xa)"},
    {"Power", Power, F::Power, "a", "x^a"},
    {"PowerEVP", PowerEVP, F::ExpectedValue, "xa,ya", "ya^(ln(x)/ln(xa))"},
    {"Reciprocal1", Reciprocal1, F::Rational, "a", "1/(a+x)"},
    {"Reciprocal1EVP", Reciprocal1EVP, F::ExpectedValue, "xa,ya", "ya/(1+ya*(x-xa))"},
    {"Pareto", Pareto, F::Power, "a", "1-x^(-a)"},
    {"ParetoEVP", ParetoEVP, F::ExpectedValue, "xa,ya", "1-(1-ya)^(ln(x)/ln(xa))"},
    {"Exp1P3", Exponent1, F::Exponential, "a", "a*exp(-a*x)"},
    {"Exp1P3Md", Exponent1Mod, F::Exponential, "b", "-ln(b)*b^x"},
    {"Exp1P2", Exponent2, F::Exponential, "a", "exp(-a*x)"},
    {"Exp1P2Md", Exponent2Mod1, F::Exponential, "b", "b^x"},
    {"Exponent2EVP", Exponent2EVP, F::ExpectedValue, "xa,ya", "ya^(x/xa)"},
    {"Exp1P4", Exponent3, F::Exponential, "a", "1-exp(-a*x)"},
    {"Exp1P4Md", Exponent3Mod1, F::Exponential, "b", "1-b^x"},
    {"Exponent3EVP", Exponent3EVP, F::ExpectedValue, "xa,ya", "1-(1-ya)^(x/xa)"},
    {"Log2P1", Log2P1, F::Logarithm, "a,b", "b*ln(x-a)"},
    {"Log2P1EVP", Log2P1EVP, F::ExpectedValue, "xa,ya,b", "b*ln(x-xa+exp(ya/b))"},
    {"Log2P2", Log2P2, F::Logarithm, "a,b", "ln(a+b*x)"},
    {"Log2P2EVP", Log2P2EVP, F::ExpectedValue, "xa,ya,xb,yb",
     "ln(((x-xa)*exp(yb)+(xb-x)*exp(ya))/(xb-xa))"},
    {"BoxLucas1Mod", BoxLucas1Mod, F::Exponential, "a,b", "a*(1-b^x)"},
    {"BoxLucas1EVP", BoxLucas1EVP, F::ExpectedValue, "xa,ya,b", "ya*(1-b^x)/(1-b^xa)"},
    {"Exp2P", Exp2P, F::Exponential, "a,b", "a*b^x"},
    {"Exp2PMod1", Exp2PMod1, F::Exponential, "a,b", "a*exp(b*x)"},
    {"Exp2PMod2", Exp2PMod2, F::Exponential, "a,b", "exp(a+b*x)"},
    {"Exp2PEVP", Exp2PEVP, F::ExpectedValue, "xa,ya,xb,yb", "ya^u*yb^(1-u)", "u=(x-xb)/(xa-xb)"},
    {"Freundlich", Freundlich, F::Adsorption, "a,b", "a*x^b"},
    {"FreundlichMod1", FreundlichMod1, F::Adsorption, "a,b", "a*x^(1/b)"},
    {"FreundlichEVP", FreundlichEVP, F::ExpectedValue, "xa,ya,xb,yb",
     "ya*(yb/ya)^(ln(x/xa)/ln(xb/xa))"},
    {"RectHyperbola", RectHyperbola, F::Rational, "a,b", "a*b*x/(1+b*x)"},
    {"HyperbolaMod", HyperbolaMod, F::Rational, "a,b", "x/(a*x+b)"},
    {"HyperbolaEVP", HyperbolaEVP, F::ExpectedValue, "xa,ya,xb,yb",
     "x*ya*yb*(xb-xa)/(ya*xb*(x-xa)+xa*yb*(xb-x))"},
    {"Reciprocal", Reciprocal, F::Rational, "a,b", "1/(a+b*x)"},
    {"ReciprocalMod", ReciprocalMod, F::Rational, "a,b", "a/(1+b*x)"},
    {"ReciprocalEVP", ReciprocalEVP, F::ExpectedValue, "xa,ya,xb,yb",
     "(xb-xa)*ya*yb/((x-xa)*ya+(xb-x)*yb)"},
    {"LineMod", LineMod, F::Polynomial, "a,b", "a*(x-b)"},
    {"Pow2P3", Ratkowsky2P1, F::Power, "a,b", "1-(1+a*x)^(-b)"},
    {"Ratkowsky2P1EVP", Ratkowsky2P1EVP, F::ExpectedValue, "xa,ya,a",
     "1-(1-ya)^(ln(1+a*x)/ln(1+a*xa))"},
    {"Bradley", Bradley, F::Logarithm, "a,b", "a*ln(-b*ln(x))"},
    {"BET", BET, F::Adsorption, "a,b", "a*b*x/(1+(b-2)*x-(b-1)*x^2)"},
    {"BETMod", BETMod, F::Adsorption, "a,b", "x/(a+b*x-(a+b)*x^2)"},
    {"Pow2P1", Ratkowsky2P2, F::Power, "a,b", "a*(1-x^(-b))"},
    {"Ratkowsky2P2EVP", Ratkowsky2P2EVP, F::ExpectedValue, "xa,ya,b", "ya*(1-x^(-b))*(1-xa^(-b))"},
    {"Pow2P2", Ratkowsky2P3, F::Power, "a,b", "a*(1+x)^b"},
    {"Ratkowsky2P3EVP", Ratkowsky2P3EVP, F::ExpectedValue, "xa,ya,b", "ya*((1+x)/(1+xa))^b"},
    {"Asymptotic1", Asymptotic1, F::Growth, "a,b,c", "a-b*c^x"},
    {"Asymptotic2", Asymptotic2, F::Growth, "a,b,k", "a-b*exp(-k*x)"},
    {"Asymptotic3", Asymptotic3, F::Growth, "a,xc,k", "a*(1-exp(-k*(x-xc)))"},
    {"Asymptotic4", Asymptotic4, F::Growth, "a,r,y0", "a+(y0-a)*r^x"},
    {"Asymptotic5", Asymptotic5, F::Growth, "a,k,y0", "a+(y0-a)*exp(-k*x)"},
    {"Asymptotic6", Asymptotic6, F::Growth, "a,b,k", "a-exp(-(b+k*x))"},
    {"Asymptotic7", Asymptotic7, F::Growth, "y0,b,k", "y0+b*(1-exp(-k*x))"},
    {"LangmuirEXT1", LangmuirEXT1, F::Adsorption, "a,b,c", "a*b*x^(1-c)/(1+b*x^(1-c))"},
    {"LangmuirEXT2", LangmuirEXT2, F::Adsorption, "a,b,c", "1/(a+b*x^(c-1))"},
    {"Freundlich3P", Freundlich3P, F::Adsorption, "a,b,c", "a+b*x^c"},
    {"Freundlich3PEVP1", Freundlich3PEVP1, F::ExpectedValue, "xa,ya,b,c", "ya+b*(x^c-xa^c)"},
    {"Freundlich3PEVP2", Freundlich3PEVP2, F::ExpectedValue, "a,xa,ya,xb,yb",
     "a+(ya-a)*((yb-a)/(ya-a))^(ln(x/xa)/ln(xb/xa))"},
    {"FreundlichEXT", FreundlichEXT, F::Adsorption, "a,b,c", "a*x^(b*x^(-c))"},
    {"FreundlichEXTEVP", FreundlichEXTEVP, F::ExpectedValue, "xa,ya,b,c",
     "ya*x^(b*x^(-c))/xa^(b*xa^(-c))"},
    {"Gunary", Gunary, F::Adsorption, "a,b,c", "x/(a+b*x+c*sqrt(x))"},
    {"Holliday1", Holliday1, F::Growth, "a,b,c", "a/(1+b*x+c*x^2)"},
    {"BlNeldSmp", BlNeldSmp, F::Growth, "a,b,c", "(a+b*x)^(-1/c)"},
    {"BlNeld", BlNeld, F::Growth, "a,b,c,f", "(a+b*x^f)^(-1/c)"},
    {"BlNeldEVP", BlNeldEVP, F::ExpectedValue, "xa,ya,xb,yb,c",
     "ya*yb*((xb-xa)/((x-xa)*ya^c+(xb-x)*yb^c))^(1/c)"},
    {"errtest", errtest, F::Unusable, "a,b,c"},
    {"Harris", Harris, F::Growth, "a,b,c", "1/(a+b*x^c)"},
    {"HarrisEVP", HarrisEVP, F::ExpectedValue, "xa,ya,xb,yb,c",
     "ya*yb*(xb^c-xa^c)/((xb^c-x^c)*yb+(x^c-xa^c)*ya)"},
    {"Rational0", Rational0, F::Rational, "a,b,c", "(b+c*x)/(1+a*x)"},
    {"Rational1", Rational1, F::Rational, "a,b,c", "(1+c*x)/(a+b*x)"},
    {"Rational2", Rational2, F::Rational, "a,b,c", "(b+c*x)/(a+x)"},
    {"Rational3", Rational3, F::Rational, "a,b,c", "(b+x)/(a+c*x)"},
    {"Rational4", Rational4, F::Rational, "a,b,c", "b/(a+x)+c"},
    {"RationalEVP", RationalEVP, F::Unusable, "a,b,c"},
    {"Belehradek", Belehradek, F::Growth, "a,b,c", "a*(x-b)^c"},
    {"BelehradekEVP", BelehradekEVP, F::Unusable, "a,b,c"},
    {"Log3P1", Ratkowsky4332, F::Logarithm, "a,b,c", "a-b*ln(x+c)"},
    {"Exp3P1", Ratkowsky4333, F::Exponential, "a,b,c", "a*exp(b/(x+c))"},
    {"Exp3P1Md", Ratkowsky4334, F::Exponential, "a,b,c", "exp(a+b/(x+c))"},
    {"Chapman", Chapman, F::Growth, "a,b,c", "a*(1-exp(-b*x))^c"},
    {"ChapmanEVP1", BelehradekEVP, F::Unusable, "a,b,c"},
    {"ChapmanEVP2", BelehradekEVP, F::Unusable, "a,b,c"},
    {"ChapmanEVP3", BelehradekEVP, F::Unusable, "a,b,c"},
    {"Exp3P2", Ratkowsky4339, F::Exponential, "a,b,c", "exp(a+b*x+c*x^2)"},
    {"LangmuirTS1", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"LangmuirTS2", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"Rational4P", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"ExpCSum1", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"ExpCSum2", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"ExpCSumEVP", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"HyperbolaGen", HyperbolaGen, F::Rational, "a,b,c,d", "a-b/(1+c*x)^(1/d)"},
    {"Prunty", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"BentHyperblSmp", LangmuirTS1, F::Unusable, "a,b,c,d"},
    {"ExpGrowth", ExpGrowth, F::Exponential, "x0,k", "exp(k*(x-x0))"},
    {"TimePow", Freundlich, F::Power, "a,b", "a*x^b"},
};

}  // namespace

std::span<const FitFuncEntry> FitFuncTable() { return kTable; }

FunctionTable::FunctionTable(std::span<const FitFuncEntry> rows,
                             std::initializer_list<std::span<const BlockForm>> blockForms)
    : rows_(rows) {
  std::map<std::string_view, std::size_t, platform::LessNoCase> rowOfName;
  std::map<abi::FitFunction*, std::string_view> nameOfFunction;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto [named, isNew] = rowOfName.try_emplace(rows[row].name, row);
    if (!isNew) {
      throw std::invalid_argument("the name " + std::string(rows[row].name) + " of row " +
                                  std::to_string(row) + " is that of row " +
                                  std::to_string(named->second));
    }
    nameOfFunction.try_emplace(rows[row].func, rows[row].name);
  }
  for (std::span<const BlockForm> list : blockForms) {
    for (const BlockForm& form : list) {
      const auto function = nameOfFunction.find(form.func);
      if (function == nameOfFunction.end()) {
        throw std::invalid_argument("a block form is given for a function that no row has");
      }
      if (FormOf(form.func) != nullptr) {
        throw std::invalid_argument("the function of " + std::string(function->second) +
                                    " is given a second block form");
      }
      blockForms_.push_back(form);
    }
  }
}

const FitFuncEntry* FunctionTable::Find(std::string_view name) const {
  for (const FitFuncEntry& entry : rows_) {
    if (platform::EqualsNoCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

abi::FitBlockFunction* FunctionTable::BlockFormOf(const FitFuncEntry& row) const {
  return FormOf(row.func);
}

abi::FitBlockFunction* FunctionTable::FormOf(abi::FitFunction* func) const {
  const auto form = std::ranges::find(blockForms_, func, &BlockForm::func);
  return form != blockForms_.end() ? form->block : nullptr;
}

const FunctionTable& Functions() {
  static const FunctionTable table(
      kTable,
      {ExpectedValueBlockForms(), ExponentialBlockForms(), GrowthAndYieldBlockForms(),
       PeakBlockForms(), PowerAndLogBlockForms(), RationalBlockForms(), SigmoidBlockForms()});
  return table;
}

const FitFuncEntry* FindFunction(std::string_view name) { return Functions().Find(name); }

}  // namespace kavolt::fitfuncs
